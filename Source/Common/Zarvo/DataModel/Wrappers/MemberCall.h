#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>

namespace Zarvo
{
namespace DataModel
{

template <class Object, class Signature> class TMemberCall;

// A member function to call on objects of class Object, kept with the code
// that calls it: the getters, setters and gesture members that a value
// wrapper reaches its owner through.
//
// It takes a member function with the arguments A..., const or not, declared
// by Object or by any of its bases (virtual bases included, which a plain
// pointer to a member of Object cannot name). A virtual member function is
// called virtually. The member's result is converted to R; with R void any
// result is ignored. An empty call (default, null) is false and must not be
// called.
template <class Object, class R, class... A> class TMemberCall<Object, R(A...)>
{
    // The bytes of the member function pointer, whatever its exact type;
    // the call copies them back into a pointer of that type.
    struct CStorage
    {
        alignas(void (Object::*)()) unsigned char bytes[sizeof(void(Object::*)())];
    };
    using Thunk = R (*)(Object&, const CStorage&, A...);

    template <class Base, class Result>
    static constexpr bool Accepts = std::is_base_of_v<Base, Object> &&
                                    (std::is_void_v<R> || std::is_convertible_v<Result, R>);

public:
    TMemberCall() = default;
    TMemberCall(std::nullptr_t) {}

    // The exact forms take the address of a member of Object or of a
    // non-virtual base of it by implicit conversion, and of an overloaded
    // member by its type.
    TMemberCall(R (Object::*member)(A...)) { Bind<Object>(member); }
    TMemberCall(R (Object::*member)(A...) const) { Bind<Object>(member); }

    // Any other result type, or a member of any base of Object.
    template <class Base, class Result, std::enable_if_t<Accepts<Base, Result>, int> = 0>
    TMemberCall(Result (Base::*member)(A...))
    {
        Bind<Base>(member);
    }

    template <class Base, class Result, std::enable_if_t<Accepts<Base, Result>, int> = 0>
    TMemberCall(Result (Base::*member)(A...) const)
    {
        Bind<Base>(member);
    }

    explicit operator bool() const { return m_thunk != nullptr; }

    R operator()(Object& object, A... arguments) const
    {
        return m_thunk(object, m_member, std::forward<A>(arguments)...);
    }

private:
    template <class Base, class Member> void Bind(Member member)
    {
        static_assert(sizeof(Member) == sizeof(CStorage) && std::is_trivially_copyable_v<Member>,
                      "member function pointers share one representation");
        if (member == nullptr)
            return;
        std::memcpy(m_member.bytes, &member, sizeof(Member));
        m_thunk = &Call<Base, Member>;
    }

    template <class Base, class Member> static R Call(Object& object, const CStorage& stored, A... arguments)
    {
        Member member;
        std::memcpy(&member, stored.bytes, sizeof(Member));
        Base& target = object;
        if constexpr (std::is_void_v<R>)
            (target.*member)(std::forward<A>(arguments)...);
        else
            return static_cast<R>((target.*member)(std::forward<A>(arguments)...));
    }

    CStorage m_member{};
    Thunk m_thunk = nullptr;
};

} // namespace DataModel
} // namespace Zarvo
