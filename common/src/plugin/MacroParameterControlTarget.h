#pragma once

// Where a macro parameter control sends the engine values its curves produce.
// TargetAny forwards them to any generator-like object held by pointer.

#include <cstdint>

namespace velmar::pelk {

class MacroParameterControlTarget {
public:
    virtual ~MacroParameterControlTarget() = default;
    virtual void setParameter(int index, float value) = 0;
    virtual void setIdParameter(int index, uint64_t value) = 0;
    // Main thread: the value will be set from the render thread (Generator::prepareParameter).
    virtual void prepareParameter(int, float) {}
    // True when the engine keeps this parameter in its id value, so that a plain value
    // change must come with the id value the control holds (Generator::carriesIdValue).
    virtual bool carriesIdValue(int) const { return false; }
};

template <typename GeneratorPointer>
class MacroParameterControlTargetAny : public MacroParameterControlTarget {
public:
    explicit MacroParameterControlTargetAny(GeneratorPointer generator) : generator_(generator) {}

    void setParameter(int index, float value) override {
        if (generator_)
            generator_->setParameter(index, value);
    }
    void setIdParameter(int index, uint64_t value) override {
        if (generator_)
            generator_->setIdParameter(index, value);
    }
    void prepareParameter(int index, float value) override {
        if constexpr (requires { generator_->prepareParameter(index, value); })
            if (generator_)
                generator_->prepareParameter(index, value);
    }

    bool carriesIdValue(int index) const override {
        if constexpr (requires { generator_->carriesIdValue(index); })
            return generator_ && generator_->carriesIdValue(index);
        return false;
    }

    GeneratorPointer generator() const { return generator_; }

private:
    GeneratorPointer generator_{};
};

} // namespace velmar::pelk
