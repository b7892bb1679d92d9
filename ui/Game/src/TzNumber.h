// TzNumber<T>: a reference-counted holder of one value, so that flags and sizes can live in
// the engine's object arrays.
#pragma once

#include "engine/base/Ref.h"

namespace TzEngine {

template <typename T>
class TzNumber : public engine::Ref {
public:
    // Auto-released holder of `value`.
    static TzNumber* number(T value) {
        TzNumber* holder = new TzNumber();
        holder->autorelease();
        holder->initWithNumber(value);
        return holder;
    }
    bool initWithNumber(T value) {
        m_number = value;
        return true;
    }
    T getNumber() const { return m_number; }
    void setNumber(T value) { m_number = value; }

private:
    T m_number{};
};

}  // namespace TzEngine
