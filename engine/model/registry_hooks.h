// The hook slots of the family registry.
//
// A slot holds either a function or the explicit "nothing to do" marker kNoHook. There is no
// third state: the slot types have neither a default constructor nor one from nullptr, and their
// constructors run at compile time, so a family entry that forgets a hook, or names nullptr,
// does not compile. Dispatchers ask present() and skip the families whose slot is kNoHook.
//
// Point hooks come in the family's own precision. A single-precision hook takes the point
// narrowed to float and returns float values; a double hook takes and returns double. The
// summing dispatchers ask a term either "in double" (a float result is widened) or "in single"
// (a double hook is called through its single-precision front end: widen the float point, call,
// narrow the result), so each family declares its precision once and the dispatchers decide how
// each sum is formed.
#pragma once

#include <cstddef>
#include <type_traits>

#include "engine/base/types.h"

namespace zyfon {

struct NoHook {
    explicit constexpr NoHook() = default;
};
// The family has nothing to do for this hook.
inline constexpr NoHook kNoHook{};

template <class Fn>
class Hook;

// A plain hook: one function of the given type, or kNoHook. Whether it is present is kept apart
// from the pointer, so that compile-time checks never compare function addresses.
template <class R, class... A>
class Hook<R (*)(A...)> {
  public:
    using Function = R (*)(A...);

    Hook() = delete;
    Hook(std::nullptr_t) = delete;
    consteval Hook(NoHook) {}
    consteval Hook(Function f) : fn_(f), present_(true) {}
    // Captureless lambdas.
    template <class F>
    requires(std::is_convertible_v<F, Function> &&
             !std::is_same_v<std::decay_t<F>, Function>) consteval Hook(F f)
        : Hook(static_cast<Function>(f)) {}

    constexpr bool present() const { return present_; }
    // Only for a present hook.
    R operator()(A... args) const { return fn_(args...); }

  private:
    Function fn_ = nullptr;
    bool present_ = false;
};

// A hook that has a single-precision and a double-precision form; the family gives one of them.
// SingleFn takes the float arguments, DoubleFn the double ones, in the same positions.
template <class SingleFn, class DoubleFn>
class PrecisionHook {
  public:
    PrecisionHook() = delete;
    PrecisionHook(std::nullptr_t) = delete;
    consteval PrecisionHook(NoHook) {}
    consteval PrecisionHook(SingleFn f) : single_(f), form_(Form::kSingle) {}
    consteval PrecisionHook(DoubleFn f) : double_(f), form_(Form::kDouble) {}
    template <class F>
    requires(std::is_convertible_v<F, SingleFn> &&
             !std::is_same_v<std::decay_t<F>, SingleFn>) consteval PrecisionHook(F f)
        : PrecisionHook(static_cast<SingleFn>(f)) {}
    template <class F>
    requires(std::is_convertible_v<F, DoubleFn> &&
             !std::is_same_v<std::decay_t<F>, DoubleFn>) consteval PrecisionHook(F f)
        : PrecisionHook(static_cast<DoubleFn>(f)) {}

    constexpr bool present() const { return form_ != Form::kNone; }
    constexpr bool singlePrecision() const { return form_ == Form::kSingle; }
    constexpr SingleFn singleForm() const { return single_; }
    constexpr DoubleFn doubleForm() const { return double_; }

  private:
    enum class Form { kNone, kSingle, kDouble };
    SingleFn single_ = nullptr;
    DoubleFn double_ = nullptr;
    Form form_ = Form::kNone;
};

// Contribution at a point of a layer: Omega or W.
using PointFnSp = ComplexF (*)(int layer, ComplexF z);
using PointFn = Complex (*)(int layer, Complex z);
using PointHook = PrecisionHook<PointFnSp, PointFn>;

// Contribution of the elements listed for a superblock box (or a series of the box).
using BoxPointFnSp = ComplexF (*)(int box, int layer, ComplexF z);
using BoxPointFn = Complex (*)(int box, int layer, Complex z);
using BoxPointHook = PrecisionHook<BoxPointFnSp, BoxPointFn>;

// Leakage through the upper boundary of layer `boundary` (= layer: top of the layer, layer + 1:
// its bottom), positive for water leaving the aquifer. The value is passed through: the single
// hooks get a float copy, the double hooks the caller's variable, which they may overwrite.
using LeakageFnSp = float (*)(int layer, int boundary, ComplexF z, float value);
using LeakageFn = double (*)(int layer, int boundary, Complex z, double& value);
using LeakageHook = PrecisionHook<LeakageFnSp, LeakageFn>;

// A present hook's term for a sum in double: the double form at z, or the single form at the
// narrowed point zs, widened.
inline Complex inDouble(const PointHook& hook, int layer, Complex z, ComplexF zs) {
    if (hook.singlePrecision()) return Complex(hook.singleForm()(layer, zs));
    return hook.doubleForm()(layer, z);
}
inline Complex inDouble(const BoxPointHook& hook, int box, int layer, Complex z, ComplexF zs) {
    if (hook.singlePrecision()) return Complex(hook.singleForm()(box, layer, zs));
    return hook.doubleForm()(box, layer, z);
}
inline double inDouble(const LeakageHook& hook, int layer, int boundary, Complex z, ComplexF zs,
                       double& value) {
    if (hook.singlePrecision()) {
        return static_cast<double>(
            hook.singleForm()(layer, boundary, zs, static_cast<float>(value)));
    }
    return hook.doubleForm()(layer, boundary, z, value);
}

// A present hook's term for a sum in single precision: the single form at zs, or the double form
// through its single-precision front end (widen the point, call, narrow the result).
inline ComplexF inSingle(const PointHook& hook, int layer, ComplexF zs) {
    if (hook.singlePrecision()) return hook.singleForm()(layer, zs);
    return ComplexF(hook.doubleForm()(layer, Complex(zs)));
}
inline ComplexF inSingle(const BoxPointHook& hook, int box, int layer, ComplexF zs) {
    if (hook.singlePrecision()) return hook.singleForm()(box, layer, zs);
    return ComplexF(hook.doubleForm()(box, layer, Complex(zs)));
}
inline float inSingle(const LeakageHook& hook, int layer, int boundary, ComplexF zs,
                      double& value) {
    if (hook.singlePrecision()) {
        return hook.singleForm()(layer, boundary, zs, static_cast<float>(value));
    }
    return static_cast<float>(hook.doubleForm()(layer, boundary, Complex(zs), value));
}

}  // namespace zyfon
