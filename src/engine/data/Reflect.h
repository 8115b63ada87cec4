/*
 * Turns a member list written once in a macro into a compile-time tuple of names and member
 * pointers, which generic code can walk for any object of the type. KF_FIELDS defines a static
 * Fields() function; to fill it, the macros at the end count the listed members and expand to one
 * MakeField call for each. ForEachField then unpacks that tuple and pairs each name with the
 * member of the object it was given. Nothing is registered at run time and the objects carry no
 * extra data.
 */
#pragma once
// The one reflection mechanism: a record type lists its fields (JSON name and member) with KF_FIELDS.
// Saved records, tables, template component fields and the spreadsheet import all read this list.
//
//   struct ConfigMapRecord {
//       int id = 0;
//       std::string sceneName;
//       KF_FIELDS(ConfigMapRecord, id, sceneName)
//   };
//   struct Derived : Base { int extra = 0; KF_FIELDS_DERIVED(Derived, Base, extra) };
//
// Fields keep declaration order, which is the order they are written in.
#include <tuple>
#include <type_traits>

namespace engine {

// One entry of the tuple. C is the class that declares the member and M the member's type, so
// entries for different members usually have different types and need a tuple, not an array.
template <class C, class M> struct FieldInfo {
    // Points to the string literal made by KF_FIELD_ENTRY, so it stays valid for the whole run and
    // needs no owner.
    const char* name;
    // Names a member of the class, not of one object; it gives a value only when combined with an
    // object, as in obj.*member.
    M C::*member;
    using Class = C;
    using Member = M;
};

// Lets the compiler deduce both types from the pointer: &ConfigMapRecord::id gives
// FieldInfo<ConfigMapRecord, int>. For a member inherited from a base, C is deduced as that base.
template <class C, class M> constexpr FieldInfo<C, M> MakeField(const char* name, M C::*member) { return {name, member}; }

// Only asks that T::Fields() can be called from outside the class, so the macro must sit in a
// public section. A class that inherits Fields() without listing its own also qualifies, and then
// only the base's fields are visited.
template <class T>
concept Reflected = requires { T::Fields(); };

// Calls fn(name, memberRef) for each field of a reflected object, in declaration order.
template <Reflected T, class F> void ForEachField(T& obj, F&& fn) {
    // The comma fold runs the calls from left to right, so for ConfigMapRecord fn gets "id" first
    // and "sceneName" second. Members arrive as references that fn can write to. fn must accept
    // each member type, and its result is ignored, so it cannot end the walk early.
    std::apply([&](auto&&... field) { (fn(field.name, obj.*(field.member)), ...); }, T::Fields());
}
// Chosen for const objects; fn then gets const references and cannot change the record.
template <Reflected T, class F> void ForEachField(const T& obj, F&& fn) {
    std::apply([&](auto&&... field) { (fn(field.name, obj.*(field.member)), ...); }, T::Fields());
}

// Works on the tuple's type alone, without an object. Fields taken over through KF_FIELDS_DERIVED
// count too: a base with two fields and a derived type with one give 3.
template <Reflected T> constexpr size_t FieldCount() { return std::tuple_size_v<decltype(T::Fields())>; }

} // namespace engine

// ---- macro plumbing: apply KF_FIELD_ENTRY to each argument (up to 96 fields) ------------------------------
#define KF_EXPAND(x) x
// Pasting with ## uses its arguments unexpanded, which is why callers go through KF_CAT.
#define KF_CAT_(a, b) a##b
// The extra step expands the arguments first, so KF_NARGS(...) has become a number before it is
// pasted: KF_FE_ and 2 give KF_FE_2.
#define KF_CAT(a, b) KF_CAT_(a, b)
// Yields its 97th argument, whatever comes before or after it. KF_NARGS relies on that exact
// position.
#define KF_NARGS_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21,   \
                  _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, _40, _41,  \
                  _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59, _60, _61,  \
                  _62, _63, _64, _65, _66, _67, _68, _69, _70, _71, _72, _73, _74, _75, _76, _77, _78, _79, _80, _81,  \
                  _82, _83, _84, _85, _86, _87, _88, _89, _90, _91, _92, _93, _94, _95, _96, N, ...)                   \
    N
// Puts the fields in front of a list counting down from 96, so each field pushes the list one
// place along. With 3 fields, 96 is the 4th argument and 3 is the 97th, which is the result. An
// empty list also counts as 1 and then fails to compile, so at least one field is needed.
#define KF_NARGS(...)                                                                                                 \
    KF_EXPAND(KF_NARGS_(__VA_ARGS__, 96, 95, 94, 93, 92, 91, 90, 89, 88, 87, 86, 85, 84, 83, 82, 81, 80, 79, 78, 77,  \
                        76, 75, 74, 73, 72, 71, 70, 69, 68, 67, 66, 65, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, \
                        52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, \
                        28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4,  \
                        3, 2, 1))
// The JSON name is the member's exact spelling, so renaming a member also changes the key that is
// read and written. The leading :: lets the macro work from any namespace.
#define KF_FIELD_ENTRY(T, m) ::engine::MakeField(#m, &T::m)
// Ends the chain without a trailing comma.
#define KF_FE_1(T, x) KF_FIELD_ENTRY(T, x)
// Each step emits the first field and hands the rest to the macro one lower: a, b, c goes through
// KF_FE_3, KF_FE_2 and KF_FE_1. A macro is not expanded again inside its own expansion, hence one
// macro per count. KF_EXPAND forces another scan, for preprocessors that pass __VA_ARGS__ on as a
// single argument.
#define KF_FE_2(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_1(T, __VA_ARGS__))
#define KF_FE_3(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_2(T, __VA_ARGS__))
#define KF_FE_4(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_3(T, __VA_ARGS__))
#define KF_FE_5(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_4(T, __VA_ARGS__))
#define KF_FE_6(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_5(T, __VA_ARGS__))
#define KF_FE_7(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_6(T, __VA_ARGS__))
#define KF_FE_8(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_7(T, __VA_ARGS__))
#define KF_FE_9(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_8(T, __VA_ARGS__))
#define KF_FE_10(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_9(T, __VA_ARGS__))
#define KF_FE_11(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_10(T, __VA_ARGS__))
#define KF_FE_12(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_11(T, __VA_ARGS__))
#define KF_FE_13(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_12(T, __VA_ARGS__))
#define KF_FE_14(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_13(T, __VA_ARGS__))
#define KF_FE_15(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_14(T, __VA_ARGS__))
#define KF_FE_16(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_15(T, __VA_ARGS__))
#define KF_FE_17(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_16(T, __VA_ARGS__))
#define KF_FE_18(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_17(T, __VA_ARGS__))
#define KF_FE_19(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_18(T, __VA_ARGS__))
#define KF_FE_20(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_19(T, __VA_ARGS__))
#define KF_FE_21(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_20(T, __VA_ARGS__))
#define KF_FE_22(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_21(T, __VA_ARGS__))
#define KF_FE_23(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_22(T, __VA_ARGS__))
#define KF_FE_24(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_23(T, __VA_ARGS__))
#define KF_FE_25(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_24(T, __VA_ARGS__))
#define KF_FE_26(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_25(T, __VA_ARGS__))
#define KF_FE_27(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_26(T, __VA_ARGS__))
#define KF_FE_28(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_27(T, __VA_ARGS__))
#define KF_FE_29(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_28(T, __VA_ARGS__))
#define KF_FE_30(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_29(T, __VA_ARGS__))
#define KF_FE_31(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_30(T, __VA_ARGS__))
#define KF_FE_32(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_31(T, __VA_ARGS__))
#define KF_FE_33(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_32(T, __VA_ARGS__))
#define KF_FE_34(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_33(T, __VA_ARGS__))
#define KF_FE_35(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_34(T, __VA_ARGS__))
#define KF_FE_36(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_35(T, __VA_ARGS__))
#define KF_FE_37(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_36(T, __VA_ARGS__))
#define KF_FE_38(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_37(T, __VA_ARGS__))
#define KF_FE_39(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_38(T, __VA_ARGS__))
#define KF_FE_40(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_39(T, __VA_ARGS__))
#define KF_FE_41(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_40(T, __VA_ARGS__))
#define KF_FE_42(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_41(T, __VA_ARGS__))
#define KF_FE_43(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_42(T, __VA_ARGS__))
#define KF_FE_44(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_43(T, __VA_ARGS__))
#define KF_FE_45(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_44(T, __VA_ARGS__))
#define KF_FE_46(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_45(T, __VA_ARGS__))
#define KF_FE_47(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_46(T, __VA_ARGS__))
#define KF_FE_48(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_47(T, __VA_ARGS__))
#define KF_FE_49(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_48(T, __VA_ARGS__))
#define KF_FE_50(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_49(T, __VA_ARGS__))
#define KF_FE_51(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_50(T, __VA_ARGS__))
#define KF_FE_52(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_51(T, __VA_ARGS__))
#define KF_FE_53(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_52(T, __VA_ARGS__))
#define KF_FE_54(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_53(T, __VA_ARGS__))
#define KF_FE_55(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_54(T, __VA_ARGS__))
#define KF_FE_56(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_55(T, __VA_ARGS__))
#define KF_FE_57(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_56(T, __VA_ARGS__))
#define KF_FE_58(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_57(T, __VA_ARGS__))
#define KF_FE_59(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_58(T, __VA_ARGS__))
#define KF_FE_60(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_59(T, __VA_ARGS__))
#define KF_FE_61(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_60(T, __VA_ARGS__))
#define KF_FE_62(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_61(T, __VA_ARGS__))
#define KF_FE_63(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_62(T, __VA_ARGS__))
#define KF_FE_64(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_63(T, __VA_ARGS__))
#define KF_FE_65(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_64(T, __VA_ARGS__))
#define KF_FE_66(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_65(T, __VA_ARGS__))
#define KF_FE_67(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_66(T, __VA_ARGS__))
#define KF_FE_68(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_67(T, __VA_ARGS__))
#define KF_FE_69(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_68(T, __VA_ARGS__))
#define KF_FE_70(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_69(T, __VA_ARGS__))
#define KF_FE_71(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_70(T, __VA_ARGS__))
#define KF_FE_72(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_71(T, __VA_ARGS__))
#define KF_FE_73(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_72(T, __VA_ARGS__))
#define KF_FE_74(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_73(T, __VA_ARGS__))
#define KF_FE_75(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_74(T, __VA_ARGS__))
#define KF_FE_76(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_75(T, __VA_ARGS__))
#define KF_FE_77(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_76(T, __VA_ARGS__))
#define KF_FE_78(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_77(T, __VA_ARGS__))
#define KF_FE_79(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_78(T, __VA_ARGS__))
#define KF_FE_80(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_79(T, __VA_ARGS__))
#define KF_FE_81(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_80(T, __VA_ARGS__))
#define KF_FE_82(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_81(T, __VA_ARGS__))
#define KF_FE_83(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_82(T, __VA_ARGS__))
#define KF_FE_84(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_83(T, __VA_ARGS__))
#define KF_FE_85(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_84(T, __VA_ARGS__))
#define KF_FE_86(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_85(T, __VA_ARGS__))
#define KF_FE_87(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_86(T, __VA_ARGS__))
#define KF_FE_88(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_87(T, __VA_ARGS__))
#define KF_FE_89(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_88(T, __VA_ARGS__))
#define KF_FE_90(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_89(T, __VA_ARGS__))
#define KF_FE_91(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_90(T, __VA_ARGS__))
#define KF_FE_92(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_91(T, __VA_ARGS__))
#define KF_FE_93(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_92(T, __VA_ARGS__))
#define KF_FE_94(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_93(T, __VA_ARGS__))
#define KF_FE_95(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_94(T, __VA_ARGS__))
// Raising the limit takes three matching changes: more KF_FE_ steps, more parameters in KF_NARGS_
// and a longer countdown in KF_NARGS.
#define KF_FE_96(T, x, ...) KF_FIELD_ENTRY(T, x), KF_EXPAND(KF_FE_95(T, __VA_ARGS__))
// Picks the step macro by count: for (ConfigMapRecord, id, sceneName) the count is 2, so KF_FE_2
// produces two MakeField calls separated by a comma.
#define KF_FOR_EACH_FIELD(T, ...) KF_EXPAND(KF_CAT(KF_FE_, KF_NARGS(__VA_ARGS__))(T, __VA_ARGS__))

// Type must be the enclosing class. Members may be declared below the macro, since function bodies
// see the complete class. A type name containing a comma would be split into two macro arguments.
#define KF_FIELDS(Type, ...)                                                                                          \
    static constexpr auto Fields() { return std::make_tuple(KF_FOR_EACH_FIELD(Type, __VA_ARGS__)); }
// Base fields come first, then the ones listed here. Base needs its own Fields(), which may itself
// come from this macro, so longer chains work. The new Fields() hides the base's version.
#define KF_FIELDS_DERIVED(Type, Base, ...)                                                                            \
    static constexpr auto Fields() {                                                                                  \
        return std::tuple_cat(Base::Fields(), std::make_tuple(KF_FOR_EACH_FIELD(Type, __VA_ARGS__)));                 \
    }
