// The one generic mechanism that makes every method-table entry from a native
// operation: argument count check, argument conversions with their error
// texts, the check that every object argument is still the object converted
// (HeldPointer), the call inside a catch-all that hands any exception to
// SetPythonException, and the result conversion, with the collector paused
// where it reads native state (CollectorPause).
//
// An entry is named at compile time (Name) and made from a "call": a member
// or free function pointer, a constructor (Ctor) or a destructor. Options:
//   Texts<"", "u_int32">  type texts of the error messages by argument
//                         position from 1 (the object first); "" keeps the
//                         default spelling
//   Defaults<9002, 10>    values of the trailing parameters that the entry
//                         supplies itself (a shorter form of an overload);
//                         a text is written FixedString("text")
//   AsTuple               returns a vector of object pointers as a tuple
#pragma once

#include "CollectorPause.h"
#include "Conversions.h"
#include "ExceptionTranslation.h"
#include "InterruptibleWaits.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

namespace PythonBinding {

// A string usable as a template argument.
template <std::size_t N>
struct FixedString {
    char value[N]{};
    constexpr FixedString(const char (&text)[N]) {
        for (std::size_t i = 0; i < N; ++i) value[i] = text[i];
    }
};

template <class T>
inline constexpr bool isFixedString = false;
template <std::size_t N>
inline constexpr bool isFixedString<FixedString<N>> = true;

// ---- Options ----------------------------------------------------------------

struct TextsTag {};
struct DefaultsTag {};
struct ResultPolicyTag {};

template <FixedString... Text>
struct Texts : TextsTag {
    // The override for argument `position` (from 1), or null.
    static const char* at(std::size_t position) {
        static constexpr const char* texts[] = {Text.value..., nullptr};
        if (position == 0 || position > sizeof...(Text)) return nullptr;
        const char* text = texts[position - 1];
        return text[0] ? text : nullptr;
    }
};

template <auto... Value>
struct Defaults : DefaultsTag {
    static constexpr std::size_t count = sizeof...(Value);
    // Default number I as the holder of its parameter.
    template <std::size_t I, class Holder>
    static Holder value() {
        constexpr auto v = std::get<I>(std::tuple{Value...});
        if constexpr (isFixedString<std::remove_cv_t<decltype(v)>>) return Holder(v.value);
        else return static_cast<Holder>(v);
    }
};

struct DefaultResult : ResultPolicyTag {
    template <class R, class V>
    static PyObject* toPython(V&& value) {
        return Result<R>::toPython(std::forward<V>(value));
    }
};

// A vector of object pointers as a new tuple of borrowed objects.
struct AsTuple : ResultPolicyTag {
    template <class R, class V>
    static PyObject* toPython(V&& vector) {
        using Element = typename std::remove_cvref_t<V>::value_type;
        if (vector.size() > static_cast<std::size_t>(INT32_MAX)) {
            PyErr_SetString(PyExc_OverflowError, "sequence size not valid in python");
            return nullptr;
        }
        PyObject* tuple = PyTuple_New(static_cast<Py_ssize_t>(vector.size()));
        if (!tuple) return nullptr;
        Py_ssize_t index = 0;
        for (const Element& element : vector) {
            PyObject* item = Result<Element>::toPython(element);
            if (!item) {
                Py_DECREF(tuple);
                return nullptr;
            }
            PyTuple_SET_ITEM(tuple, index++, item);
        }
        return tuple;
    }
};

template <class Tag, class Default, class... Options>
struct FindOption {
    using type = Default;
};
template <class Tag, class Default, class First, class... Rest>
struct FindOption<Tag, Default, First, Rest...> {
    using type = std::conditional_t<std::is_base_of_v<Tag, First>, First,
                                    typename FindOption<Tag, Default, Rest...>::type>;
};

template <class... Options>
struct OptionSet {
    using TextsOption = typename FindOption<TextsTag, Texts<>, Options...>::type;
    using DefaultsOption = typename FindOption<DefaultsTag, Defaults<>, Options...>::type;
    using ResultPolicy = typename FindOption<ResultPolicyTag, DefaultResult, Options...>::type;
};

// Whether converting a result of type R may make objects that the collector
// tracks (numbers and texts never do), so that a collection could run Python
// code while the conversion still reads native state.
template <class R>
inline constexpr bool resultMakesObjects =
    !std::is_void_v<R> && !IsValueType<std::remove_cvref_t<R>> &&
    !std::is_same_v<std::remove_cv_t<std::remove_pointer_t<std::remove_cvref_t<R>>>, char>;

// A result that the call itself makes (a container operation reads its
// container and makes the Python objects as it goes) says so with
// `static constexpr bool madeByCall = true;` in its Result specialisation.
template <class R>
concept ResultMadeByCall = !std::is_void_v<R> && requires { requires Result<R>::madeByCall; };

// ---- Calls ------------------------------------------------------------------

template <class F>
struct FunctionTraits;

template <class R, class... A>
struct FunctionTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    static constexpr bool isMember = false;
    static constexpr bool isConst = false;
};
template <class R, class... A>
struct FunctionTraits<R (*)(A...) noexcept> : FunctionTraits<R (*)(A...)> {};

template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...)> {
    using Result = R;
    using Args = std::tuple<A...>;
    using Class = C;
    static constexpr bool isMember = true;
    static constexpr bool isConst = false;
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const> : FunctionTraits<R (C::*)(A...)> {
    static constexpr bool isConst = true;
};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) noexcept> : FunctionTraits<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct FunctionTraits<R (C::*)(A...) const noexcept> : FunctionTraits<R (C::*)(A...) const> {};

template <class Tuple>
struct ParamsOf;
template <class... A>
struct ParamsOf<std::tuple<A...>> {
    using type = std::tuple<Param<A>...>;
};

// A method: the object first, as a pointer to the class being bound.
template <auto Fn, class Self>
struct MethodCall {
    using Traits = FunctionTraits<decltype(Fn)>;
    static_assert(std::is_base_of_v<typename Traits::Class, Self>, "the method must belong to the class or a base");
    using Object = std::conditional_t<Traits::isConst, const Self*, Self*>;
    using Params = decltype(std::tuple_cat(std::tuple<ObjectParam<Object>>{},
                                           typename ParamsOf<typename Traits::Args>::type{}));
    using Result = typename Traits::Result;
    template <class... V>
    static Result call(Object object, V&&... values) {
        return (object->*Fn)(std::forward<V>(values)...);
    }
};

template <auto Fn>
struct FreeCall {
    using Traits = FunctionTraits<decltype(Fn)>;
    using Params = typename ParamsOf<typename Traits::Args>::type;
    using Result = typename Traits::Result;
    template <class... V>
    static Result call(V&&... values) {
        return Fn(std::forward<V>(values)...);
    }
};

// A free function bound as a method: its first parameter is the object.
template <auto Fn>
struct FreeMethodCall : FreeCall<Fn> {
    template <class First, class... Rest>
    static auto objectFirst(std::tuple<First, Rest...>*) -> std::tuple<ObjectParam<First>, Param<Rest>...>;
    using Params = decltype(objectFirst(static_cast<typename FreeCall<Fn>::Traits::Args*>(nullptr)));
};

// A constructor, named as an entry's callable: Ctor<T, Args...>{}.
template <class T, class... A>
struct Ctor {};

template <class T, class... A>
struct ConstructorCall {
    using Params = std::tuple<Param<A>...>;
    using Result = NewObject<T>;
    template <class... V>
    static Result call(V&&... values) {
        return {new T(std::forward<V>(values)...)};
    }
};

template <class T>
struct DestructorCall {
    using Params = std::tuple<DisownParam<T>>;
    using Result = void;
    static void call(T* object) { delete object; }
};

template <class F>
struct CtorTraits {
    static constexpr bool isCtor = false;
};
template <class T, class... A>
struct CtorTraits<Ctor<T, A...>> {
    static constexpr bool isCtor = true;
    using Call = ConstructorCall<T, A...>;
};

// The call of `Fn` bound in a class Self (void for a module function);
// `objectFirst` makes a free function's first parameter the object.
template <auto Fn, class Self, bool objectFirst>
struct CallOf {
    static auto pick() {
        using F = std::remove_cv_t<decltype(Fn)>;
        if constexpr (CtorTraits<F>::isCtor) return static_cast<typename CtorTraits<F>::Call*>(nullptr);
        else if constexpr (std::is_member_function_pointer_v<F>) return static_cast<MethodCall<Fn, Self>*>(nullptr);
        else if constexpr (objectFirst) return static_cast<FreeMethodCall<Fn>*>(nullptr);
        else return static_cast<FreeCall<Fn>*>(nullptr);
    }
    using type = std::remove_pointer_t<decltype(pick())>;
};

// ---- The invoker ------------------------------------------------------------

template <FixedString Name, class Call, class Options>
struct Invoker {
    using Params = typename Call::Params;
    using TextsOption = typename Options::TextsOption;
    using DefaultsOption = typename Options::DefaultsOption;
    using Policy = typename Options::ResultPolicy;
    using R = typename Call::Result;
    static constexpr std::size_t arity = std::tuple_size_v<Params>;
    static_assert(DefaultsOption::count <= arity, "more defaults than parameters");
    static constexpr std::size_t given = arity - DefaultsOption::count;
    template <std::size_t I>
    using At = std::tuple_element_t<I, Params>;

    static PyObject* run(PyObject* const* args, Py_ssize_t count) {
        if (count != static_cast<Py_ssize_t>(given)) return raiseArgumentCountError(Name.value, given, args, count);
        return convertAndCall(args, std::make_index_sequence<given>{},
                              std::make_index_sequence<DefaultsOption::count>{});
    }

    // The overload check: every given argument passes its parameter's check.
    static bool check(PyObject* const* args, Py_ssize_t count) {
        return count == static_cast<Py_ssize_t>(given) && checkAll(args, std::make_index_sequence<given>{});
    }

    // The type text of argument `index` (from 0).
    static std::string textAt(std::size_t index) {
        if (const char* text = TextsOption::at(index + 1)) return text;
        return defaultTexts<>(index, std::make_index_sequence<arity>{});
    }

    static int rankAt(std::size_t index) { return ranks(std::make_index_sequence<arity>{})[index]; }
    static const std::type_info& kindAt(std::size_t index) { return *kinds(std::make_index_sequence<arity>{})[index]; }

    // `name` followed by the type texts of the given arguments other than the
    // object, or `name` itself when it already holds its parameter list.
    static std::string prototype(const char* name) {
        std::string text = name;
        if (text.find('(') != std::string::npos) return text;
        text += "(";
        bool first = true;
        for (std::size_t index = 0; index < given; ++index) {
            if (objects(std::make_index_sequence<arity>{})[index]) continue;
            if (!first) text += ",";
            text += textAt(index);
            first = false;
        }
        return text + ")";
    }

private:
    template <class = void, std::size_t... I>
    static std::string defaultTexts(std::size_t index, std::index_sequence<I...>) {
        static constexpr std::string (*texts[])() = {&At<I>::text..., nullptr};
        return texts[index]();
    }
    template <std::size_t... I>
    static const std::array<int, arity>& ranks(std::index_sequence<I...>) {
        static constexpr std::array<int, arity> values{At<I>::rank...};
        return values;
    }
    template <std::size_t... I>
    static const std::array<const std::type_info*, arity>& kinds(std::index_sequence<I...>) {
        static const std::array<const std::type_info*, arity> values{&typeid(At<I>)...};
        return values;
    }
    template <std::size_t... I>
    static const std::array<bool, arity>& objects(std::index_sequence<I...>) {
        static constexpr std::array<bool, arity> values{At<I>::isObject...};
        return values;
    }

    template <std::size_t... I>
    static bool checkAll([[maybe_unused]] PyObject* const* args, std::index_sequence<I...>) {
        return (At<I>::check(args[I]) && ...);
    }

    template <std::size_t I, class Holders>
    static bool convertOne(PyObject* const* args, Holders& holders, Status& status, std::size_t& failed) {
        status = At<I>::convert(args[I], std::get<I>(holders));
        if (status == Status::Ok) return true;
        failed = I;
        return false;
    }

    // Python code that a conversion ran may have destroyed an object argument
    // converted before it: each must still be the object it was converted as.
    template <std::size_t I, class Holders>
    static bool confirmOne(const Holders& holders) {
        const auto& holder = std::get<I>(holders);
        if constexpr (requires { At<I>::confirm(holder); }) return At<I>::confirm(holder);
        else if constexpr (requires { holder.held.confirm(); }) return holder.held.confirm();
        else return true;
    }

    // No Python code is meant to run from the moment the arguments are
    // converted until the result is made; the collector is paused for the
    // part of it that reads native state while it makes Python objects.
    static constexpr bool pauseCall = ResultMadeByCall<R>;
    static constexpr bool pauseConversion = !pauseCall && resultMakesObjects<R>;

    template <class V>
    static PyObject* convertResult(V&& value) {
        const CollectorPause pause(pauseConversion);
        try {
            return Policy::template toPython<R>(std::forward<V>(value));
        } catch (...) {
            SetPythonException();
            return nullptr;
        }
    }

    template <std::size_t... I, std::size_t... D>
    static PyObject* convertAndCall([[maybe_unused]] PyObject* const* args, std::index_sequence<I...>,
                                    std::index_sequence<D...>) {
        std::tuple<typename At<I>::Holder...> holders{};
        Status status = Status::Ok;
        std::size_t failed = 0;
        (void)(convertOne<I>(args, holders, status, failed) && ...);
        if (status != Status::Ok) {
            raiseArgumentError(status, Name.value, static_cast<int>(failed) + 1, textAt(failed));
            return nullptr;
        }
        if (!(confirmOne<I>(holders) && ...)) return nullptr;
        const CollectorPause pause(pauseCall);
        try {
            std::tuple<typename At<given + D>::Holder...> defaults{
                DefaultsOption::template value<D, typename At<given + D>::Holder>()...};
            (void)defaults;
            auto invoke = [&]() -> R {
                return Call::call(At<I>::get(std::get<I>(holders))...,
                                  At<given + D>::get(std::get<D>(defaults))...);
            };
            if constexpr (std::is_void_v<R>) {
                invoke();
                Py_RETURN_NONE;
            } else if constexpr (std::is_reference_v<R>) {
                std::remove_reference_t<R>* result = &invoke();
                return convertResult(*result);
            } else {
                std::optional<R> result;
                result.emplace(invoke());
                return convertResult(std::move(*result));
            }
        } catch (...) {
            SetPythonException();
            return nullptr;
        }
    }
};

// ---- Entries ----------------------------------------------------------------

// Entries take their positional arguments as an array (the interpreter's fast
// calling convention), which spares a tuple per call; no keywords.
template <FixedString Name, class Call, class... Options>
struct PlainEntry {
    static PyObject* call(PyObject*, PyObject* const* args, Py_ssize_t count) {
        return guardedEntry(Name.value, [&] { return Invoker<Name, Call, OptionSet<Options...>>::run(args, count); });
    }
};

// One form of an overloaded entry: a callable, the qualified operation name of
// its prototype line (or the whole line, when it holds parentheses), options.
template <auto Fn, FixedString Prototype, class... Options>
struct Form {};

// What an overloaded entry knows of one form.
struct FormInfo {
    std::size_t given;
    bool (*check)(PyObject* const*, Py_ssize_t);
    PyObject* (*run)(PyObject* const*, Py_ssize_t);
    std::string (*prototype)();
    int (*rankAt)(std::size_t);
    const std::type_info& (*kindAt)(std::size_t);
};

// The order in which the forms are tried: among forms of the same count, at
// the first position where their parameter types differ, objects before
// integers before strings; otherwise in the order of declaration.
std::vector<std::size_t> tryingOrder(const std::vector<FormInfo>& forms);

template <FixedString Entry, class FormT, class Self, bool objectFirst>
struct ResolvedForm;

template <FixedString Entry, auto Fn, FixedString Prototype, class... Options, class Self, bool objectFirst>
struct ResolvedForm<Entry, Form<Fn, Prototype, Options...>, Self, objectFirst> {
    using Run = Invoker<Entry, typename CallOf<Fn, Self, objectFirst>::type, OptionSet<Options...>>;
    static std::string prototype() { return Run::prototype(Prototype.value); }
    static FormInfo info() { return {Run::given, &Run::check, &Run::run, &prototype, &Run::rankAt, &Run::kindAt}; }
};

template <FixedString Name, class... Resolved>
struct OverloadedEntry {
    static const std::vector<FormInfo>& forms() {
        static const std::vector<FormInfo> all{Resolved::info()...};
        return all;
    }
    static PyObject* call(PyObject*, PyObject* const* args, Py_ssize_t count) {
        return guardedEntry(Name.value, [&] { return pick(args, count); });
    }

private:
    static PyObject* pick(PyObject* const* args, Py_ssize_t count) {
        static const std::vector<std::size_t> order = tryingOrder(forms());
        const std::vector<FormInfo>& all = forms();
        for (std::size_t index : order) {
            if (all[index].check(args, count)) return all[index].run(args, count);
        }
        std::vector<std::string> prototypes;
        for (const FormInfo& form : all) prototypes.push_back(form.prototype());
        return raiseOverloadError(Name.value, prototypes);
    }
};

}  // namespace PythonBinding
