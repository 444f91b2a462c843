#pragma once

namespace waypointer {

// Told at the end of every close of the reticle.
class ReticleManagerDelegate {
public:
    virtual ~ReticleManagerDelegate() = default;
    virtual void reticleClosed() = 0;
};

}  // namespace waypointer
