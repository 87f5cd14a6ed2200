/*
 * Gathers the tubing library's immediate-mode GL calls into one list of triangles by patching that
 * library's import slots. The first capture triggers the patching; from then on each hooked call
 * goes to the calling thread's current capture or on to the saved GL function. A capture moves
 * vertices by its own matrix stack, splits each finished primitive into triangles and sends them
 * on in Draw. Captures on a thread form a stack through outer_, so they must be destroyed in
 * reverse order, on the thread that made them.
 */
#include "Server/render/drawing/TubeCapture.h"

#include <GL/gl.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace DmRenderer {

namespace {

// The innermost capture of this thread. Being per thread, it leaves the library's calls on other
// threads alone.
thread_local TubeCapture* tCurrent = nullptr;

using BeginFn = void (*)(GLenum);
using VoidFn = void (*)();
using VectorFn = void (*)(const GLdouble*);

// The addresses found in the slots before patching. Hooked calls them when no capture is active,
// so they must be set before a slot is overwritten.
BeginFn realBegin = nullptr;
VoidFn realEnd = nullptr, realPush = nullptr, realPop = nullptr;
VectorFn realNormal = nullptr, realVertex = nullptr, realMultiply = nullptr;

// A hooked call: to the capture active on this thread, else to GL.
template <auto Member, auto* Real, class... A> void Hooked(A... a) {
    if (TubeCapture* c = tCurrent)
        (c->*Member)(a...);
    else
        (*Real)(a...);
}

// Ties an imported name to its replacement and to the pointer above that keeps the original; found
// records that a slot for the name was seen.
struct Hook {
    const char* name;
    void* replacement;
    void** real;
    bool found;
};

// The library jumps straight into these replacements, so each signature must match that of its GL
// function. An entry also makes its import compulsory: Redirect gives up if the library lacks one
// of them.
Hook gHooks[] = {
    {"glBegin", reinterpret_cast<void*>(&Hooked<&TubeCapture::Begin, &realBegin, GLenum>),
     reinterpret_cast<void**>(&realBegin), false},
    {"glEnd", reinterpret_cast<void*>(&Hooked<&TubeCapture::End, &realEnd>),
     reinterpret_cast<void**>(&realEnd), false},
    {"glNormal3dv", reinterpret_cast<void*>(&Hooked<&TubeCapture::Normal, &realNormal, const GLdouble*>),
     reinterpret_cast<void**>(&realNormal), false},
    {"glVertex3dv", reinterpret_cast<void*>(&Hooked<&TubeCapture::Vertex, &realVertex, const GLdouble*>),
     reinterpret_cast<void**>(&realVertex), false},
    {"glPushMatrix", reinterpret_cast<void*>(&Hooked<&TubeCapture::Push, &realPush>),
     reinterpret_cast<void**>(&realPush), false},
    {"glPopMatrix", reinterpret_cast<void*>(&Hooked<&TubeCapture::Pop, &realPop>),
     reinterpret_cast<void**>(&realPop), false},
    {"glMultMatrixd",
     reinterpret_cast<void*>(&Hooked<&TubeCapture::Multiply, &realMultiply, const GLdouble*>),
     reinterpret_cast<void**>(&realMultiply), false},
};

#if defined(__x86_64__)
// A function called through the linkage table has a jump slot, one whose address is loaded
// directly a global data entry. Both hold the plain function address, so both can be patched
// alike.
constexpr std::uint32_t kJumpSlot = R_X86_64_JUMP_SLOT;
constexpr std::uint32_t kGlobalData = R_X86_64_GLOB_DAT;
#elif defined(__aarch64__)
constexpr std::uint32_t kJumpSlot = R_AARCH64_JUMP_SLOT;
constexpr std::uint32_t kGlobalData = R_AARCH64_GLOB_DAT;
#endif

struct Slot {
    void** at;
    Hook* hook;
};

// The import slots of the tubing library that hold the GL functions hooked.
struct Library {
    // Set at the first matching library, so that later matches are passed over.
    bool seen = false;
    std::vector<Slot> slots;
    std::uintptr_t relroStart = 0, relroEnd = 0;
};

#if defined(__x86_64__) || defined(__aarch64__)
// Callback of dl_iterate_phdr: 0 goes on to the next loaded object, 1 ends the walk. Ending
// without slots is how an unusable library is reported, since Redirect then finds its hooks
// missing.
int FindSlots(dl_phdr_info* info, std::size_t, void* data) {
    Library& library = *static_cast<Library*>(data);
    if (library.seen || !info->dlpi_name || !std::strstr(info->dlpi_name, "/libgle.so"))
        return 0;
    library.seen = true;
    const std::uintptr_t base = info->dlpi_addr;
    const ElfW(Dyn)* dynamic = nullptr;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& h = info->dlpi_phdr[i];
        if (h.p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(base + h.p_vaddr);
        if (h.p_type == PT_GNU_RELRO) {
            library.relroStart = base + h.p_vaddr;
            library.relroEnd = base + h.p_vaddr + h.p_memsz;
        }
    }
    if (!dynamic)
        return 1;
    // The loader may have relocated these addresses in place.
    auto address = [&](ElfW(Addr) a) { return a < base ? a + base : a; };
    const ElfW(Sym)* symbols = nullptr;
    const char* names = nullptr;
    const ElfW(Rela)* plt = nullptr, *rela = nullptr;
    std::size_t pltSize = 0, relaSize = 0;
    bool pltRela = true;
    for (const ElfW(Dyn)* d = dynamic; d->d_tag != DT_NULL; ++d) {
        switch (d->d_tag) {
        case DT_SYMTAB:
            symbols = reinterpret_cast<const ElfW(Sym)*>(address(d->d_un.d_ptr));
            break;
        case DT_STRTAB:
            names = reinterpret_cast<const char*>(address(d->d_un.d_ptr));
            break;
        case DT_JMPREL:
            plt = reinterpret_cast<const ElfW(Rela)*>(address(d->d_un.d_ptr));
            break;
        case DT_PLTRELSZ:
            pltSize = d->d_un.d_val;
            break;
        // Entries without an addend have another size and would be misread as Rela, so such a
        // table is refused. A missing tag counts as Rela.
        case DT_PLTREL:
            pltRela = d->d_un.d_val == DT_RELA;
            break;
        case DT_RELA:
            rela = reinterpret_cast<const ElfW(Rela)*>(address(d->d_un.d_ptr));
            break;
        case DT_RELASZ:
            relaSize = d->d_un.d_val;
            break;
        default:
            break;
        }
    }
    if (!symbols || !names || !pltRela)
        return 1;
    // Goes from relocation to symbol to name, and keeps the slot's address if a hook bears that
    // name. One hook may gain several slots; an absent table is skipped.
    auto scan = [&](const ElfW(Rela) * table, std::size_t size) {
        for (std::size_t i = 0; table && i < size / sizeof(ElfW(Rela)); ++i) {
            const ElfW(Rela)& r = table[i];
            const std::uint32_t type = ELF64_R_TYPE(r.r_info);
            if (type != kJumpSlot && type != kGlobalData)
                continue;
            const char* name = names + symbols[ELF64_R_SYM(r.r_info)].st_name;
            for (Hook& hook : gHooks)
                if (std::strcmp(name, hook.name) == 0)
                    library.slots.push_back({reinterpret_cast<void**>(base + r.r_offset), &hook});
        }
    };
    scan(plt, pltSize);
    scan(rela, relaSize);
    return 1;
}
#endif

// Points the library's slots at the hooks, all or none.
bool Redirect() {
#if defined(__x86_64__) || defined(__aarch64__)
    Library library;
    dl_iterate_phdr(&FindSlots, &library);
    // This pass only reads. A second slot for the same function must hold the same address as the
    // first, because one original is kept per hook.
    for (const Slot& s : library.slots) {
        void* current = *s.at;
        if (!current || (*s.hook->real && *s.hook->real != current))
            return false;
        *s.hook->real = current;
        s.hook->found = true;
    }
    // Checked before the first write: catching vertices but not the matrix calls, for example,
    // would put the tube's pieces in the wrong places.
    for (const Hook& hook : gHooks)
        if (!hook.found)
            return false;
    // mprotect wants a page boundary, and the page size is a power of two, so masking rounds down:
    // 0x5018 with pages of 0x1000 gives 0x5000.
    const std::uintptr_t page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    for (const Slot& s : library.slots) {
        const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(s.at);
        void* start = reinterpret_cast<void*>(at & ~(page - 1));
        if (mprotect(start, page, PROT_READ | PROT_WRITE) != 0)
            return false;
        *s.at = s.hook->replacement;
        // Read-only again where the loader had made it so.
        if (at >= library.relroStart && at < library.relroEnd)
            mprotect(start, page, PROT_READ);
    }
    return true;
#else
    return false;
#endif
}

// Tried once per process, with concurrent first callers waiting for the result. A failure is
// final, even if the library is loaded later.
bool Redirected() {
    static std::once_flag once;
    static bool redirected = false;
    std::call_once(once, [] { redirected = Redirect(); });
    return redirected;
}

// The translation sits in m[12] to m[14]. The bottom row is ignored, which suits affine matrices
// with w = 1.
void Transform(const double* m, const double* v, double* out) {
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r];
}

// The normal moved as GL moves it: by the inverse transpose of the
// matrix's upper 3 x 3, kept as its cofactors and the inverse of its
// determinant.
void NormalMatrix(const double* m, double* cofactors, double& k) {
    // The letters name the 3 x 3 part row by row, and the cofactors are stored by rows too.
    // Scaling by 2 gives cofactors of 4 on the diagonal and a determinant of 8, so k = 0.125 and
    // normals are halved. A singular matrix takes k = 1 to avoid dividing by zero.
    const double a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
    const double terms[9] = {e * i - f * h, f * g - d * i, d * h - e * g, c * h - b * i, a * i - c * g,
                             b * g - a * h, b * f - c * e, c * d - a * f, a * e - b * d};
    std::copy(terms, terms + 9, cofactors);
    const double det = a * cofactors[0] + b * cofactors[1] + c * cofactors[2];
    k = det != 0.0 ? 1.0 / det : 1.0;
}

// (M^-1)^T n = cofactor matrix n / det.
void TransformNormal(const double* cofactors, double k, const double* n, double* out) {
    for (int r = 0; r < 3; ++r)
        out[r] = (cofactors[3 * r] * n[0] + cofactors[3 * r + 1] * n[1] + cofactors[3 * r + 2] * n[2]) * k;
}

} // namespace

// Without redirection the capture stays unregistered and holds no matrix.
TubeCapture::TubeCapture() {
    if (!Redirected())
        return;
    active_ = true;
    outer_ = tCurrent;
    tCurrent = this;
    // Starts from identity, not from GL's current matrix, so the positions are relative to the
    // matrix in force when Draw sends them.
    Matrix identity{};
    identity.m[0] = identity.m[5] = identity.m[10] = identity.m[15] = 1.0;
    matrices_.push_back(identity);
}

// Triangles not yet passed on by Draw are lost here.
TubeCapture::~TubeCapture() {
    if (active_)
        tCurrent = outer_;
}

void TubeCapture::Begin(unsigned mode) {
    mode_ = mode;
    inPrimitive_ = true;
    primitive_.clear();
    primitiveNormals_.clear();
}

// Kept unmoved: each Vertex applies the matrix current at that time. It stays in force across
// primitives until replaced.
void TubeCapture::Normal(const double* n) {
    std::copy(n, n + 3, normal_);
    anyNormal_ = true;
}

void TubeCapture::Vertex(const double* v) {
    if (!inPrimitive_)
        return;
    // The normal matrix is cached in the stack entry, so vertices under an unchanged matrix share
    // one calculation.
    Matrix& top = matrices_.back();
    if (!top.normalKnown) {
        NormalMatrix(top.m, top.cofactors, top.inverseDeterminant);
        top.normalKnown = true;
    }
    double at[3], n[3];
    Transform(top.m, v, at);
    TransformNormal(top.cofactors, top.inverseDeterminant, normal_, n);
    for (int i = 0; i < 3; ++i) {
        primitive_.push_back(at[i]);
        primitiveNormals_.push_back(n[i]);
    }
}

// End must have enlarged both arrays first; nothing is checked here.
void TubeCapture::Emit(std::size_t index) {
    const double* at = primitive_.data() + 3 * index;
    const double* n = primitiveNormals_.data() + 3 * index;
    std::copy(at, at + 3, positions_.data() + emitted_);
    std::copy(n, n + 3, normals_.data() + emitted_);
    emitted_ += 3;
}

// Counts the output first so that the arrays grow once. Five vertices make 3 triangles, 9 output
// vertices, as a strip, but only one triangle as GL_TRIANGLES, the last two being dropped.
void TubeCapture::End() {
    inPrimitive_ = false;
    const std::size_t n = primitive_.size() / 3;
    // The vertices the primitive's triangles take.
    std::size_t vertices = 0;
    switch (mode_) {
    case GL_TRIANGLES:
        vertices = n / 3 * 3;
        break;
    case GL_TRIANGLE_STRIP:
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
        vertices = n >= 3 ? 3 * (n - 2) : 0;
        break;
    case GL_QUADS:
        vertices = n / 4 * 6;
        break;
    case GL_QUAD_STRIP:
        vertices = n >= 4 ? (n - 2) / 2 * 6 : 0;
        break;
    default:
        // Points and lines: the tubes have none.
        return;
    }
    // The loops below must call Emit exactly as often as counted above, or they leave zeros or
    // write past the end.
    emitted_ = positions_.size();
    positions_.resize(emitted_ + 3 * vertices);
    normals_.resize(emitted_ + 3 * vertices);
    switch (mode_) {
    case GL_TRIANGLES:
        for (std::size_t i = 0; i + 2 < n; i += 3)
            for (std::size_t k : {i, i + 1, i + 2})
                Emit(k);
        break;
    // Five vertices give 0 1 2, then 2 1 3, then 2 3 4.
    case GL_TRIANGLE_STRIP:
        // Every other triangle turned back, keeping the strip's winding.
        for (std::size_t i = 0; i + 2 < n; ++i)
            for (std::size_t k : {i % 2 ? i + 1 : i, i % 2 ? i : i + 1, i + 2})
                Emit(k);
        break;
    case GL_TRIANGLE_FAN:
    case GL_POLYGON:
        for (std::size_t i = 1; i + 1 < n; ++i)
            for (std::size_t k : {std::size_t{0}, i, i + 1})
                Emit(k);
        break;
    case GL_QUADS:
        for (std::size_t i = 0; i + 3 < n; i += 4)
            for (std::size_t k : {i, i + 1, i + 2, i, i + 2, i + 3})
                Emit(k);
        break;
    // Vertices come in pairs across the strip, so the first quad's outline is 0 1 3 2, split into
    // 0 1 3 and 0 3 2.
    case GL_QUAD_STRIP:
        for (std::size_t i = 0; i + 3 < n; i += 2)
            for (std::size_t k : {i, i + 1, i + 3, i, i + 3, i + 2})
                Emit(k);
        break;
    default:
        break;
    }
}

void TubeCapture::Push() {
    matrices_.push_back(matrices_.back());
}

// The bottom matrix stays, as Vertex, Push and Multiply rely on a non-empty stack.
void TubeCapture::Pop() {
    if (matrices_.size() > 1)
        matrices_.pop_back();
}

// Multiplies on the right as GL does, so m acts on a vertex before the older matrices. The copy is
// needed because the result overwrites its own operand.
void TubeCapture::Multiply(const double* m) {
    const Matrix a = matrices_.back();
    Matrix& r = matrices_.back();
    r.normalKnown = false;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[4 * c + row] = a.m[row] * m[4 * c] + a.m[4 + row] * m[4 * c + 1] +
                               a.m[8 + row] * m[4 * c + 2] + a.m[12 + row] * m[4 * c + 3];
}

void TubeCapture::Draw() {
    if (!active_ || positions_.empty())
        return;
    // Handed over as they are, without the outer capture's matrix, then cleared so that a second
    // Draw adds nothing twice. When drawn to GL instead, they are kept and can be drawn again.
    if (outer_) {
        outer_->positions_.insert(outer_->positions_.end(), positions_.begin(), positions_.end());
        outer_->normals_.insert(outer_->normals_.end(), normals_.begin(), normals_.end());
        outer_->anyNormal_ = outer_->anyNormal_ || anyNormal_;
        positions_.clear();
        normals_.clear();
        return;
    }
    // These calls use this module's own imports, not the patched slots, so they reach GL.
    glBegin(GL_TRIANGLES);
    for (std::size_t i = 0; i < positions_.size(); i += 3) {
        if (anyNormal_)
            glNormal3dv(&normals_[i]);
        glVertex3dv(&positions_[i]);
    }
    glEnd();
}

} // namespace DmRenderer
