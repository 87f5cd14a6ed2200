#pragma once
#include <vector>

namespace DmRenderer {

// Collects what the tubing library draws while it lives, instead of letting
// it reach the driver, so that a tube made of many small strips, each in a
// coordinate frame of its own, is drawn as one batch of triangles: the same
// triangles, already moved by the library's matrices, with its normals.
//
// The library's calls into GL are redirected (its own import slots are
// pointed at this class's functions) the first time a capture is made; when
// no capture is active on the calling thread they go to GL as before.
// Active() is false when the calls could not be redirected: the library then
// draws as it always has and Draw() does nothing.
class TubeCapture {
public:
    TubeCapture();
    ~TubeCapture();
    TubeCapture(const TubeCapture&) = delete;
    TubeCapture& operator=(const TubeCapture&) = delete;

    bool Active() const { return active_; }
    // Draws what was collected: the triangles in one glBegin/glEnd, each
    // vertex with the normal the library gave it (none when it gave none).
    // Inside another capture on this thread, hands them to it instead.
    void Draw();

    // What the library drew, for tests: triangles as positions (and normals)
    // three doubles per vertex, three vertices per triangle.
    const std::vector<double>& Positions() const { return positions_; }
    const std::vector<double>& Normals() const { return normals_; }

    // The hooks' side: one call of the library's.
    void Begin(unsigned mode);
    void End();
    void Normal(const double* n);
    void Vertex(const double* v);
    void Push();
    void Pop();
    void Multiply(const double* m);

private:
    struct Matrix {
        double m[16]; // column-major, as GL's
        // What moves the normals, worked out when first needed.
        bool normalKnown = false;
        double cofactors[9];
        double inverseDeterminant;
    };
    void Emit(std::size_t index);

    bool active_ = false;
    TubeCapture* outer_ = nullptr;
    std::vector<Matrix> matrices_;
    unsigned mode_ = 0;
    bool inPrimitive_ = false;
    bool anyNormal_ = false;
    double normal_[3] = {0.0, 0.0, 1.0};
    // The primitive being collected: moved positions and normals.
    std::vector<double> primitive_, primitiveNormals_;
    std::vector<double> positions_, normals_;
    std::size_t emitted_ = 0; // where Emit writes in positions_ and normals_
};

} // namespace DmRenderer
