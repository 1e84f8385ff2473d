#pragma once

namespace Zarvo::Core
{

// A callback object with one operation.
class ICommand
{
public:
    virtual void Execute() = 0;
    virtual ~ICommand() = default;
};

// A callback object taking one argument.
template <class A> class TIArgCommand
{
public:
    virtual void Execute(A argument) = 0;
    virtual ~TIArgCommand() = default;
};

// A callback object answering a result.
template <class R> class TIReturnCommand
{
public:
    virtual R Execute() = 0;
    virtual ~TIReturnCommand() = default;
};

// A callback object taking one argument and answering a result.
template <class R, class A> class TIArgReturnCommand
{
public:
    virtual R Execute(A argument) = 0;
    virtual ~TIArgReturnCommand() = default;
};

// The raise face of an event source; an event provider can listen to another
// one through it and re-raise its event.
class INotify
{
public:
    virtual void Notify() = 0;
    virtual ~INotify() = default;
};

// The raise face of an event source with one argument.
template <class A> class TIArgNotify
{
public:
    virtual void Notify(A argument) = 0;
    virtual ~TIArgNotify() = default;
};

// Calls a member function without argument on a target that it does not own.
// A result of the member function, if any, is ignored.
template <class T, class R = void> class TCommand : public virtual ICommand
{
public:
    using Member = R (T::*)();

    TCommand(Member member, T* target) : m_member(member), m_target(target) {}

    void Execute() override { (m_target->*m_member)(); }

private:
    Member m_member;
    T* m_target;
};

// Calls a const member function without argument on a target that it does not own.
template <class T> class TConstCommand : public virtual ICommand
{
public:
    using Member = void (T::*)() const;

    TConstCommand(Member member, const T* target) : m_member(member), m_target(target) {}

    void Execute() override { (m_target->*m_member)(); }

private:
    Member m_member;
    const T* m_target;
};

// Passes its argument to a member function of a target that it does not own.
template <class T, class A> class TArgCommand : public virtual TIArgCommand<A>
{
public:
    using Target = T;
    using Argument = A;
    using Member = void (T::*)(A);

    TArgCommand(Member member, T* target) : m_member(member), m_target(target) {}

    void Execute(A argument) override { (m_target->*m_member)(static_cast<A>(argument)); }

private:
    Member m_member;
    T* m_target;
};

// Passes its argument to a const member function of a target that it does not own.
template <class T, class A> class TConstArgCommand : public virtual TIArgCommand<A>
{
public:
    using Target = const T;
    using Argument = A;
    using Member = void (T::*)(A) const;

    TConstArgCommand(Member member, const T* target) : m_member(member), m_target(target) {}

    void Execute(A argument) override { (m_target->*m_member)(static_cast<A>(argument)); }

private:
    Member m_member;
    const T* m_target;
};

// Answers the result of a member function of a target that it does not own.
template <class T, class R> class TReturnCommand : public virtual TIReturnCommand<R>
{
public:
    using Member = R (T::*)();

    TReturnCommand(Member member, T* target) : m_member(member), m_target(target) {}

    R Execute() override { return (m_target->*m_member)(); }

private:
    Member m_member;
    T* m_target;
};

// Passes its argument to a member function of a target that it does not own and
// answers its result.
template <class T, class R, class A> class TArgReturnCommand : public virtual TIArgReturnCommand<R, A>
{
public:
    using Member = R (T::*)(A);

    TArgReturnCommand(Member member, T* target) : m_member(member), m_target(target) {}

    R Execute(A argument) override { return (m_target->*m_member)(static_cast<A>(argument)); }

private:
    Member m_member;
    T* m_target;
};

// Turns a one-argument command C (a TArgCommand or TConstArgCommand) into a
// plain command by storing the argument to pass. An argument of reference type
// is stored as a reference: the referenced object must outlive the wrapper.
template <class C> class TArgCommandWrapper : public virtual ICommand, public C
{
public:
    using Argument = typename C::Argument;

    TArgCommandWrapper(typename C::Member member, typename C::Target* target, Argument argument)
        : C(member, target), m_argument(static_cast<Argument>(argument))
    {
    }

    void Execute() override { C::Execute(static_cast<Argument>(m_argument)); }

private:
    Argument m_argument;
};

} // namespace Zarvo::Core
