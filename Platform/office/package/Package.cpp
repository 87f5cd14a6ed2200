/*
 * Holds a presentation's zip archive in memory as a list of named parts, and reads, edits and
 * writes them. Open checks the entry list and keeps the archive open; a part moves from packed
 * entry to bytes to XML tree as callers ask for it. Edits are made directly in the tree, so
 * MarkChanged must follow them, or Save copies the old entry from the archive. Save writes a
 * temporary file beside the target and renames it into place, passing untouched parts over still
 * compressed. The content type and relationship methods are built on the same tree access and mark
 * the parts they edit.
 */
#include "Platform/office/package/Package.h"

#include "Platform/office/package/OfficeError.h"

#include <zip.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Office {

namespace {

// Compared with the archive's raw entry count before the loop in Open, so folder entries count
// towards it too.
constexpr zip_int64_t MaxEntries = 20000;
// Pictures and films may be large; XML parts are parsed into trees several
// times their size, so they are held far lower in all. One part may still be
// larger than one answer of the host (a tag another program wrote): the deck
// opens and only that tag cannot be fetched whole.
constexpr zip_uint64_t MaxPartSize = 256ull << 20;
// Applied twice: Open tests it on entries named .xml or .rels, and Xml tests it again on whatever
// packed part it is asked to parse.
constexpr zip_uint64_t MaxXmlPartSize = 128ull << 20;
constexpr zip_uint64_t MaxXmlTotalSize = 256ull << 20;
constexpr zip_uint64_t MaxTotalSize = 1ull << 30;

const char* const ContentTypesName = "[Content_Types].xml";
const char* const RelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";

// The cast to unsigned char matters: tolower is undefined for negative values, which UTF-8 bytes
// above 127 become where char is signed.
std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Accepts relative names whose segments are all real names. An empty segment, "." or ".." is
// refused, as are a leading slash, a backslash, a colon and names over 1024 bytes.
bool SafePartName(std::string_view name) {
    if (name.empty() || name.front() == '/' || name.size() > 1024)
        return false;
    size_t start = 0;
    // Runs while start <= size, not <, so that a trailing slash is seen: for "ppt/" the second
    // round starts at 4, the end of the name, finds an empty segment and refuses it.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos)
            end = name.size();
        const std::string_view seg = name.substr(start, end - start);
        if (seg.empty() || seg == "." || seg == "..")
            return false;
        start = end + 1;
    }
    for (char c : name)
        if (c == '\\' || c == '\0' || c == ':')
            return false;
    return true;
}

// Everything before the last slash, or empty when there is none: "ppt/slides/slide1.xml" gives
// "ppt/slides". Serves part names and file-system paths alike.
std::string Dir(std::string_view part) {
    const size_t slash = part.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash));
}

// Goes by the name's ending, not by the content type, because Open has to sort entries before
// anything is unpacked.
bool IsXmlName(std::string_view name) {
    const std::string lower = Lower(name);
    return lower.ends_with(".xml") || lower.ends_with(".rels");
}

// Rounds up, so a single byte reads as 1 MB and an exact 128 MiB as 128 MB.
std::string MegaBytes(zip_uint64_t bytes) {
    return std::to_string((bytes + (1u << 20) - 1) >> 20) + " MB";
}

// The start time of a running process (clock ticks after boot), or 0 when
// no process has that id.
unsigned long long ProcessStart(long pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(in, line))
        return 0;
    // The name in field 2 may hold blanks and parentheses: count from its end.
    const size_t close = line.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(line.substr(close + 1));
    std::string field;
    // The first word after the name is field 3 and the start time is field 22, so after 20 reads
    // the start time is what remains in field.
    for (int i = 3; i <= 22; ++i)
        if (!(fields >> field))
            return 0;
    return std::strtoull(field.c_str(), nullptr, 10);
}

// A save writes into ".~NAME.PID-START.XXXXXX" beside the deck (the zip
// library adds its own ".XXXXXX" while writing), so that what a killed save
// leaves can be told from the file of a save still running.
std::string TemporaryPrefix(const std::string& folder, const std::string& base) {
    return folder + "/.~" + base + ".";
}

// Called by Open and by Save. A process id alone would not do, since ids are reused: a file is
// kept only while the process with that id also has the start time in the file's name.
void RemoveStaleTemporaries(const std::string& path) {
    std::string folder = Dir(path);
    const std::string base = path.substr(folder.empty() ? 0 : folder.size() + 1);
    if (folder.empty())
        folder = ".";
    const std::string prefix = ".~" + base + ".";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(prefix))
            continue;
        // PID-START.XXXXXX[.XXXXXX]
        const std::string rest(name.substr(prefix.size()));
        long pid = 0;
        unsigned long long start = 0;
        int used = 0;
        // For "4711-98765.Ab12Cd" this yields pid 4711 and start 98765. %n is not counted in the
        // result, hence the 2, and it is set only once the dot after the start time has matched,
        // so used == 0 means the name has another form.
        if (std::sscanf(rest.c_str(), "%ld-%llu.%n", &pid, &start, &used) != 2 || used == 0 || pid <= 0)
            continue;
        if (ProcessStart(pid) == start)
            continue; // a save still running
        const std::string file = folder + "/" + std::string(name);
        struct stat st;
        // lstat looks at the entry itself, so a symbolic link is not followed but fails the
        // regular-file test. Files of other users are left alone.
        if (::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
            ::unlink(file.c_str());
    }
    ::closedir(dir);
}

// An exhausted quota (EDQUOT) counts as a full disk, as for the user it has the same effect.
bool IsFullDisk(int err) {
    return err == ENOSPC || err == EDQUOT;
}

// Why writing the archive failed, in words: a full disk is named as such
// rather than as the step that met it.
std::string WriteFailure(zip_t* za, const std::string& folder) {
    // Three signs are tried in turn: the system error libzip recorded, errno, and the space left
    // in the folder, where less than 1 MiB counts as full. Failing these, libzip's own message is
    // used.
    zip_error_t* ze = zip_get_error(za);
    const int sys = zip_error_system_type(ze) == ZIP_ET_SYS ? zip_error_code_system(ze) : 0;
    struct statvfs fs;
    if (IsFullDisk(sys) || IsFullDisk(errno) ||
        (::statvfs(folder.c_str(), &fs) == 0 && fs.f_bavail * fs.f_frsize < (1u << 20)))
        return "the disk is full";
    return zip_strerror(za);
}

} // namespace

// A part exists in up to three forms: the archive entry, bytes and doc. While packed is set, bytes
// is not filled yet. Once changed is set and doc exists, the tree is what counts and bytes is
// rewritten from it by Bytes and Save.
struct Package::Part {
    std::string name;
    std::string bytes;
    std::unique_ptr<pugi::xml_document> doc;
    // Set by an edit and cleared by Save, whereas inArchive once cleared stays cleared: after a
    // save the part is clean, but its old archive entry is still out of date.
    bool changed = false;
    // Still packed: its entry in the archive, unpacked on first use.
    bool packed = false;
    // The archive's entry still holds the part as it is, so a save copies it
    // without unpacking and packing it again.
    bool inArchive = false;
    // The entry's position, declared unpacked size and compression method as Open found them; they
    // describe the archive entry and are not updated by edits.
    zip_uint64_t index = 0;
    zip_uint64_t size = 0;
    zip_uint16_t compression = ZIP_CM_STORE;
};

// The archive a package was read from, kept open for parts unpacked later.
struct Package::Archive {
    zip_t* za = nullptr;
    std::string path;
    // zip_discard closes without writing anything back.
    ~Archive() {
        if (za)
            zip_discard(za);
    }
};

// Defaulted here rather than in the class, since destroying or moving the parts needs the full
// definition of Part, which this file holds.
Package::Package() = default;
Package::~Package() = default;
Package::Package(Package&&) noexcept = default;
Package& Package::operator=(Package&&) noexcept = default;

// parse_ws_pcdata keeps text nodes made up of blanks alone, which pugixml drops by default;
// without it a text run holding a single space would come back empty after a save. load_buffer
// works on its own copy, so text need not outlive the call.
void ParseXml(pugi::xml_document& doc, std::string_view text, std::string_view partName) {
    const pugi::xml_parse_result r = doc.load_buffer(
        text.data(), text.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!r)
        throw Error("The part " + std::string(partName) + " is not well-formed XML (" + r.description() +
                    " at offset " + std::to_string(r.offset) + ").");
}

// The declaration is written by hand because parsing drops the original one; format_no_declaration
// keeps pugixml from adding a second. format_raw adds no indentation, which would otherwise turn
// into text on the next read.
std::string SerializeXml(const pugi::xml_document& doc) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

// Reads the central directory only: parts are unpacked when first used, so a
// file that is no presentation is refused before its parts cost anything.
Package Package::Open(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode))
        throw Error("Cannot open " + path + ": it is a folder, not a presentation file.");
    RemoveStaleTemporaries(path);
    int err = 0;
    zip_t* za = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &err);
    if (!za) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, err);
        std::string why = zip_error_strerror(&ze);
        zip_error_fini(&ze);
        // These two codes mean the file could not be opened at all; other codes are reported as
        // the content not being a presentation.
        if (err == ZIP_ER_NOENT || err == ZIP_ER_OPEN)
            throw Error("Cannot open " + path + ": " + why + ".");
        throw Error(path + " is not a presentation file (" + why + ").");
    }
    Package pkg;
    // The handle is given to Archive before any check, so a throw further down closes it through
    // the destructor.
    pkg.archive_ = std::make_shared<Archive>();
    pkg.archive_->za = za;
    pkg.archive_->path = path;

    const zip_int64_t n = zip_get_num_entries(za, 0);
    if (n < 0 || n > MaxEntries)
        throw Error(path + " holds too many parts to be a presentation.");
    std::set<std::string> seen;
    // Sums of the sizes the archive declares, before anything is unpacked. Unpack later holds a
    // part to its declared size, so the limits carry over to what is really read.
    zip_uint64_t total = 0, xmlTotal = 0;
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(za, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_METHOD))
            throw Error(path + " is damaged: an entry cannot be read.");
        std::string name = st.name;
        if (!name.empty() && name.back() == '/')
            continue; // folder entry
        if (!SafePartName(name))
            throw Error(path + " is damaged: the part name \"" + name + "\" is not allowed.");
        // Compared in lower case because Find ignores case: "Slide1.xml" and "slide1.xml" would be
        // one part to the rest of the class.
        if (!seen.insert(Lower(name)).second)
            throw Error(path + " is damaged: the part " + name + " occurs twice.");
        // The size test comes first, so total grows by at most 256 MiB before it is compared with
        // its own limit and cannot wrap around.
        if (st.size > MaxPartSize || (total += st.size) > MaxTotalSize)
            throw Error(path + " is too large: the part " + name + " would unpack to " +
                        std::to_string(st.size) + " bytes.");
        if (IsXmlName(name) && (st.size > MaxXmlPartSize || (xmlTotal += st.size) > MaxXmlTotalSize))
            throw Error(path + " is too large: the XML part " + name + " would unpack to " +
                        std::to_string(st.size) + " bytes (at most " + MegaBytes(MaxXmlPartSize) +
                        " a part and " + MegaBytes(MaxXmlTotalSize) + " in all).");
        auto part = std::make_unique<Part>();
        part->name = name;
        part->packed = true;
        part->inArchive = true;
        part->index = static_cast<zip_uint64_t>(i);
        part->size = st.size;
        part->compression = st.comp_method;
        pkg.parts_.push_back(std::move(part));
    }
    if (!pkg.Has(ContentTypesName))
        throw Error(path + " is not a presentation file: it has no [Content_Types].xml.");
    // Parsing the content types right away makes a damaged list fail here, and lets later calls
    // rely on the Types element being present in the opened file.
    pugi::xml_node types = pkg.Xml(ContentTypesName).child("Types");
    if (!types)
        throw Error(path + " is damaged: [Content_Types].xml has no Types element.");
    return pkg;
}

// Fills bytes from the archive entry on first use and does nothing afterwards. Parts made by
// CreateXml or SetBytes are never packed, so archive_ is not touched for them.
void Package::Unpack(Part& part) const {
    if (!part.packed)
        return;
    const std::string& path = archive_->path;
    std::string bytes(static_cast<size_t>(part.size), '\0');
    zip_file_t* zf = zip_fopen_index(archive_->za, part.index, 0);
    if (!zf)
        throw Error(path + " is damaged: the part " + part.name + " cannot be unpacked (" +
                    zip_strerror(archive_->za) + ").");
    zip_uint64_t got = 0;
    bool ok = true;
    while (got < part.size) {
        const zip_int64_t r = zip_fread(zf, bytes.data() + got, part.size - got);
        if (r <= 0) {
            ok = false;
            break;
        }
        got += static_cast<zip_uint64_t>(r);
    }
    char extra;
    if (ok && zip_fread(zf, &extra, 1) != 0) // more data than declared, or a CRC error
        ok = false;
    zip_fclose(zf);
    if (!ok)
        throw Error(path + " is damaged: the part " + part.name + " cannot be unpacked.");
    // Taken over only after the whole entry has been read and checked, so a failed attempt leaves
    // the part packed and without half its content.
    part.bytes = std::move(bytes);
    part.packed = false;
}

// Tries the exact name first and lowers names only when that fails. The parts are allocated one by
// one, so the pointer stays good when parts_ grows, until the part is removed.
Package::Part* Package::Find(std::string_view name) const {
    for (const auto& p : parts_)
        if (p->name == name)
            return p.get();
    // Part names compare without regard to case.
    const std::string lower = Lower(name);
    for (const auto& p : parts_)
        if (Lower(p->name) == lower)
            return p.get();
    return nullptr;
}

// Const, yet it hands out a part that can be modified: this is what lets Bytes unpack and
// serialise on demand. Use Find or Has where a missing part is not an error.
Package::Part& Package::Get(std::string_view name) const {
    Part* p = Find(name);
    if (!p)
        throw Error("The presentation is damaged: the part " + std::string(name) + " is missing.");
    return *p;
}

bool Package::Has(std::string_view name) const {
    return Find(name) != nullptr;
}

// While a part is changed and has a tree, each call serialises it anew, so edits made since the
// last call are included. The reference is to the part's own storage: a later call, SetBytes or
// Save may rewrite the text behind it.
const std::string& Package::Bytes(std::string_view name) const {
    Part& p = Get(name);
    Unpack(p);
    if (p.changed && p.doc)
        p.bytes = SerializeXml(*p.doc);
    return p.bytes;
}

// Answers for a packed part from the declared size, so asking costs no unpacking.
std::uint64_t Package::Size(std::string_view name) const {
    const Part& p = Get(name);
    return p.packed ? p.size : p.bytes.size();
}

// Parses on first use and then returns the same tree, so nodes held by callers stay valid until
// CreateXml, SetBytes or Remove replaces or drops it. Changing the tree does not mark the part:
// call MarkChanged afterwards.
pugi::xml_document& Package::Xml(std::string_view name) {
    Part& p = Get(name);
    if (!p.doc) {
        // Open applies the XML limit by file ending, so a part with another ending may be as large
        // as 256 MiB and is stopped here, before it is unpacked and parsed.
        if (p.packed && p.size > MaxXmlPartSize)
            throw Error("The part " + p.name + " is too large to be read as XML (" + std::to_string(p.size) +
                        " bytes, at most " + MegaBytes(MaxXmlPartSize) + ").");
        Unpack(p);
        auto doc = std::make_unique<pugi::xml_document>();
        ParseXml(*doc, p.bytes, p.name);
        p.doc = std::move(doc);
    }
    return *p.doc;
}

// Creates the part or replaces the one with that name, which keeps the spelling it had. Nodes
// taken from the earlier tree are invalid afterwards. The new part needs no MarkChanged, but later
// edits after a Save do.
pugi::xml_document& Package::CreateXml(const std::string& name, std::string_view text) {
    Part* p = Find(name);
    if (!p) {
        parts_.push_back(std::make_unique<Part>());
        p = parts_.back().get();
        p->name = name;
    }
    p->doc = std::make_unique<pugi::xml_document>();
    ParseXml(*p->doc, text, name);
    p->packed = p->inArchive = false;
    p->changed = true;
    ++revision_;
    return *p->doc;
}

void Package::MarkChanged(std::string_view name) {
    Part& p = Get(name);
    // Clearing inArchive makes Save read bytes instead of the archive entry, so the content has to
    // be unpacked first; a part without a tree would otherwise be written empty.
    Unpack(p);
    p.changed = true;
    p.inArchive = false;
    ++revision_;
}
bool Package::IsChanged(std::string_view name) const {
    const Part* p = Find(name);
    return p && p->changed;
}

// The tree is dropped because it no longer matches the new bytes and, with changed set, Save would
// serialise it over them. The next Xml call parses the new content.
void Package::SetBytes(const std::string& name, std::string bytes) {
    Part* p = Find(name);
    if (!p) {
        parts_.push_back(std::make_unique<Part>());
        p = parts_.back().get();
        p->name = name;
    }
    p->bytes = std::move(bytes);
    p->doc.reset();
    p->packed = p->inArchive = false;
    p->changed = true;
    ++revision_;
}

// A removed part has no entry left to carry a changed flag, hence the separate removed_.
bool Package::HasChanges() const {
    return removed_ || std::any_of(parts_.begin(), parts_.end(), [](const auto& p) { return p->changed; });
}

// Takes out the part alone. Its content type override and the relationships pointing to it stay
// until SetOverride with an empty type and RemoveRelationship are called.
void Package::Remove(std::string_view name) {
    removed_ |= std::erase_if(parts_, [&](const auto& p) { return Lower(p->name) == Lower(name); }) > 0;
    ++revision_;
}

std::vector<std::string> Package::PartNames() const {
    std::vector<std::string> names;
    for (const auto& p : parts_)
        names.push_back(p->name);
    return names;
}

namespace {
// Formats that are compressed already, for which deflating again would cost time and gain next to
// nothing.
bool IsCompressedMedia(const std::string& name) {
    const std::string lower = Lower(name);
    for (const char* ext : {".png", ".jpg", ".jpeg", ".gif", ".mp4", ".mp3", ".m4a"})
        if (lower.ends_with(ext))
            return true;
    return false;
}
} // namespace

void Package::Save(const std::string& path) {
    // Serialise changed parts first, so that a failure leaves nothing behind.
    std::vector<const Part*> order;
    // [Content_Types].xml goes to the front of the archive; the others keep the order of parts_.
    for (const auto& p : parts_)
        if (p->name == ContentTypesName)
            order.insert(order.begin(), p.get());
        else
            order.push_back(p.get());
    for (const auto& p : parts_)
        if (p->changed && p->doc)
            p->bytes = SerializeXml(*p->doc);

    std::string dir = Dir(path);
    const std::string base = path.substr(dir.empty() ? 0 : dir.size() + 1);
    const std::string folder = dir.empty() ? std::string(".") : dir;
    struct stat target;
    if (::stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode))
        throw Error("Cannot write " + path + ": it is a folder.");
    RemoveStaleTemporaries(path);
    const long pid = ::getpid();
    // The temporary file lies in the target's folder so that the final rename stays within one
    // file system. Process id and start time in its name tell RemoveStaleTemporaries that this
    // save is still running.
    std::string tmpl = TemporaryPrefix(folder, base) + std::to_string(pid) + "-" +
                       std::to_string(ProcessStart(pid)) + ".XXXXXX";
    const int fd = mkstemp(tmpl.data());
    if (fd < 0)
        throw Error("Cannot write " + path + ": " +
                    (IsFullDisk(errno) ? "the disk is full" : std::strerror(errno)) + ".");
    close(fd);
    const std::string tmp = tmpl;
    // Removes the temporary file and throws, so it does not return to the caller and the target is
    // left as it was.
    auto fail = [&](const std::string& why) -> void {
        unlink(tmp.c_str());
        throw Error("Cannot write " + path + ": " + why + ".");
    };

    int err = 0;
    zip_t* za = zip_open(tmp.c_str(), ZIP_TRUNCATE, &err);
    if (!za)
        fail("cannot create the temporary file");
    for (const Part* p : order) {
        // A part as read goes over still packed, in the same compression.
        zip_source_t* src = p->inArchive ? zip_source_zip(za, archive_->za, p->index, ZIP_FL_COMPRESSED, 0, 0)
                                         : zip_source_buffer(za, p->bytes.data(), p->bytes.size(), 0);
        if (!src) {
            zip_discard(za);
            fail(zip_strerror(za));
        }
        // On success the archive owns src; on failure it still belongs to the caller, which is why
        // the error branch frees it.
        const zip_int64_t index = zip_file_add(za, p->name.c_str(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(src);
            // The message belongs to the archive's error state, so it is copied before zip_discard
            // frees that.
            const std::string why = zip_strerror(za);
            zip_discard(za);
            fail(why);
        }
        // A part made here is a plain file its owner may write (the library's own default lets anyone).
        if (!p->inArchive && zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(index), 0,
                                                              ZIP_OPSYS_UNIX, 0100644u << 16) != 0) {
            const std::string why = zip_strerror(za);
            zip_discard(za);
            fail(why);
        }
        // Pictures already compressed are stored as they are.
        const zip_int32_t method = p->inArchive                 ? p->compression
                                   : IsCompressedMedia(p->name) ? ZIP_CM_STORE
                                                                : ZIP_CM_DEFAULT;
        if (zip_set_file_compression(za, static_cast<zip_uint64_t>(index), method, 0) != 0) {
            const std::string why = zip_strerror(za);
            zip_discard(za);
            fail(why);
        }
    }
    // Up to here libzip has only collected what to write; the sources are read now. The bytes of
    // the parts and the archive they were read from must therefore stay untouched until this call
    // returns. When it fails the handle is still open and has to be discarded.
    if (zip_close(za) != 0) {
        const std::string why = WriteFailure(za, folder);
        zip_discard(za);
        fail(why);
    }
    // What the disk could not take may show only now.
    const int wfd = open(tmp.c_str(), O_RDONLY);
    if (wfd < 0 || fsync(wfd) != 0) {
        // Kept aside because close may overwrite errno.
        const int err = errno;
        if (wfd >= 0)
            close(wfd);
        fail(IsFullDisk(err) ? "the disk is full" : std::strerror(err));
    }
    close(wfd);
    struct stat st;
    // The mask can only be read by setting it, so it is set and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    // mkstemp creates the file for its owner alone. An existing target passes on its permission
    // bits; a new file gets the usual ones, so a mask of 022 gives 0644.
    chmod(tmp.c_str(), stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : (0666 & ~mask));
    if (rename(tmp.c_str(), path.c_str()) != 0)
        fail(std::strerror(errno));
    // The parts keep their bytes, trees and inArchive flags, and archive_ still stands for the
    // file that was opened, so a further save works the same way.
    for (const auto& p : parts_)
        p->changed = false;
    removed_ = false;
}

// An Override for the part itself wins over the Default for its extension, which is compared
// without regard to case. Empty when neither is found.
std::string Package::ContentType(std::string_view part) {
    pugi::xml_node types = Xml(ContentTypesName).child("Types");
    const std::string lower = Lower(part);
    for (pugi::xml_node o : types.children("Override"))
        if (Lower(std::string_view(o.attribute("PartName").value()).substr(1)) == lower)
            return o.attribute("ContentType").value();
    const size_t dot = part.rfind('.');
    const std::string ext = dot == std::string_view::npos ? std::string() : Lower(part.substr(dot + 1));
    for (pugi::xml_node d : types.children("Default"))
        if (Lower(d.attribute("Extension").value()) == ext)
            return d.attribute("ContentType").value();
    return {};
}

// Sets the type of one part, or removes its entry when type is empty. Leaving the loop right after
// remove_child matters, as the iterator stands on the removed node.
void Package::SetOverride(const std::string& part, const std::string& type) {
    pugi::xml_node types = Xml(ContentTypesName).child("Types");
    const std::string partName = "/" + part;
    for (pugi::xml_node o : types.children("Override"))
        if (Lower(o.attribute("PartName").value()) == Lower(partName)) {
            if (type.empty())
                types.remove_child(o);
            else
                o.attribute("ContentType").set_value(type.c_str());
            MarkChanged(ContentTypesName);
            return;
        }
    if (type.empty())
        return;
    pugi::xml_node o = types.append_child("Override");
    o.append_attribute("PartName") = partName.c_str();
    o.append_attribute("ContentType") = type.c_str();
    MarkChanged(ContentTypesName);
}

// An extension that is already listed keeps its type, even if it differs from the one given. New
// entries go before the first Override, so the defaults stay together.
void Package::EnsureDefault(const std::string& extension, const std::string& type) {
    pugi::xml_node types = Xml(ContentTypesName).child("Types");
    for (pugi::xml_node d : types.children("Default"))
        if (Lower(d.attribute("Extension").value()) == Lower(extension))
            return;
    pugi::xml_node first = types.child("Override");
    pugi::xml_node d = first ? types.insert_child_before("Default", first) : types.append_child("Default");
    d.append_attribute("Extension") = extension.c_str();
    d.append_attribute("ContentType") = type.c_str();
    MarkChanged(ContentTypesName);
}

// "ppt/slides/slide1.xml" gives "ppt/slides/_rels/slide1.xml.rels"; an empty source stands for the
// package itself.
std::string Package::RelsName(std::string_view source) {
    if (source.empty())
        return "_rels/.rels";
    const std::string dir = Dir(source);
    const std::string file(source.substr(dir.empty() ? 0 : dir.size() + 1));
    return (dir.empty() ? std::string() : dir + "/") + "_rels/" + file + ".rels";
}

// The inverse of RelsName. 11 is the length of "_rels/" plus ".rels": for
// "ppt/slides/_rels/slide1.xml.rels" (32 characters, folder at 11) the file name is 32 - 11 - 11 =
// 10 characters, "slide1.xml". "_rels/.rels" gives an empty string, the package, as distinct from
// nullopt for a name of another form.
std::optional<std::string> Package::RelsSource(std::string_view relsName) {
    const size_t folder = relsName.rfind("_rels/");
    if (folder == std::string_view::npos || (folder > 0 && relsName[folder - 1] != '/') ||
        !relsName.ends_with(".rels") || relsName.size() < folder + 11 ||
        relsName.find('/', folder + 6) != std::string_view::npos)
        return std::nullopt;
    return std::string(relsName.substr(0, folder)) +
           std::string(relsName.substr(folder + 6, relsName.size() - folder - 11));
}

// A part without a relationships part simply has none, which is no error. The entries are copies,
// so they stay usable when the tree changes.
std::vector<Relationship> Package::Relationships(std::string_view source) {
    std::vector<Relationship> rels;
    const std::string name = RelsName(source);
    if (!Has(name))
        return rels;
    for (pugi::xml_node r : Xml(name).child("Relationships").children("Relationship"))
        rels.push_back({r.attribute("Id").value(), r.attribute("Type").value(), r.attribute("Target").value(),
                        std::string_view(r.attribute("TargetMode").value()) == "External"});
    return rels;
}

// From "ppt/slides/slide1.xml", "../media/image1.png" becomes "ppt/media/image1.png"; a target
// starting with a slash counts from the package root. One that climbs above the root gives an
// empty string.
std::string Package::ResolveTarget(std::string_view source, std::string_view target) {
    std::vector<std::string> segs;
    std::string base = target.starts_with('/') ? std::string() : Dir(source);
    std::string all = base.empty() ? std::string(target) : base + "/" + std::string(target);
    std::stringstream ss(all);
    std::string seg;
    while (std::getline(ss, seg, '/')) {
        if (seg.empty() || seg == ".")
            continue;
        if (seg == "..") {
            if (segs.empty())
                return {};
            segs.pop_back();
        } else
            segs.push_back(seg);
    }
    std::string out;
    for (const auto& s : segs)
        out += (out.empty() ? "" : "/") + s;
    return out;
}

// The inverse of ResolveTarget: from "ppt/slides/slide1.xml" to "ppt/media/image1.png" one folder
// is shared, one is left with "../", giving "../media/image1.png".
std::string Package::RelativeTarget(std::string_view source, std::string_view targetPart) {
    const std::string from = Dir(source);
    std::vector<std::string> a, b;
    std::stringstream sa(from), sb{std::string(targetPart)};
    std::string seg;
    while (std::getline(sa, seg, '/'))
        if (!seg.empty())
            a.push_back(seg);
    while (std::getline(sb, seg, '/'))
        b.push_back(seg);
    size_t common = 0;
    // common + 1 < b.size() keeps the last segment, the file name, out of the comparison, so it is
    // always written.
    while (common < a.size() && common + 1 < b.size() && a[common] == b[common])
        ++common;
    std::string out;
    for (size_t i = common; i < a.size(); ++i)
        out += "../";
    for (size_t i = common; i < b.size(); ++i)
        out += b[i] + (i + 1 < b.size() ? "/" : "");
    return out;
}

// Empty both for an unknown id and for an external target, which names no part of the package.
std::string Package::Target(std::string_view source, std::string_view id) {
    for (const auto& r : Relationships(source))
        if (r.id == id)
            return r.external ? std::string() : ResolveTarget(source, r.target);
    return {};
}

// Takes the first internal relationship of that type in file order; the type must match exactly.
std::string Package::TargetOfType(std::string_view source, std::string_view type) {
    for (const auto& r : Relationships(source))
        if (r.type == type && !r.external)
            return ResolveTarget(source, r.target);
    return {};
}

std::string Package::AddExternalRelationship(std::string_view source, const std::string& type,
                                             const std::string& target) {
    // Added with an empty target first to get a free id, then the Target is overwritten as given,
    // since an external address must not pass through RelativeTarget. AddRelationship has already
    // marked the part, and the tree is serialised later, so these edits are saved with it.
    const std::string id = AddRelationship(source, type, "");
    for (pugi::xml_node r : Xml(RelsName(source)).child("Relationships").children("Relationship"))
        if (id == r.attribute("Id").value()) {
            r.attribute("Target").set_value(target.c_str());
            r.append_attribute("TargetMode") = "External";
        }
    return id;
}

std::string Package::AddRelationship(std::string_view source, const std::string& type,
                                     std::string_view targetPart) {
    const std::string name = RelsName(source);
    if (!Has(name))
        CreateXml(name, std::string("<Relationships xmlns=\"") + RelsNs + "\"/>");
    pugi::xml_node root = Xml(name).child("Relationships");
    std::set<std::string> ids;
    for (pugi::xml_node r : root.children("Relationship"))
        ids.insert(r.attribute("Id").value());
    int n = 1;
    // Takes the lowest free number: with rId1 and rId3 in use the new id is rId2, so the id of a
    // removed relationship may come back.
    while (ids.count("rId" + std::to_string(n)))
        ++n;
    const std::string id = "rId" + std::to_string(n);
    pugi::xml_node r = root.append_child("Relationship");
    r.append_attribute("Id") = id.c_str();
    r.append_attribute("Type") = type.c_str();
    r.append_attribute("Target") = RelativeTarget(source, targetPart).c_str();
    MarkChanged(name);
    return id;
}

// The target part stays in the package; an unknown id changes nothing.
void Package::RemoveRelationship(std::string_view source, std::string_view id) {
    const std::string name = RelsName(source);
    if (!Has(name))
        return;
    pugi::xml_node root = Xml(name).child("Relationships");
    for (pugi::xml_node r : root.children("Relationship"))
        if (id == r.attribute("Id").value()) {
            root.remove_child(r);
            MarkChanged(name);
            return;
        }
}

// Counts up from 1 to the first name not taken, ignoring case. The name is not reserved: until a
// part is created under it, a second call returns the same one.
std::string Package::UniqueName(std::string_view prefix, std::string_view suffix) const {
    for (int n = 1;; ++n) {
        std::string name = std::string(prefix) + std::to_string(n) + std::string(suffix);
        if (!Has(name))
            return name;
    }
}

} // namespace Office
