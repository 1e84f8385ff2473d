#pragma once

#include <memory>
#include <vector>

#include "Zarvo/Containers/HashMap.h"
#include "Zarvo/Containers/Iterator.h"
#include "Zarvo/Containers/StdConstValueIterator.h"
#include "Zarvo/Math/Constants.h"
#include "Zarvo/Math/Function.h"
#include "Zarvo/Math/Proxies.h"

namespace Zarvo
{
namespace Math
{

// A function object built from a formula, together with the names that the
// formula used without defining them. I is IConstant, IFunction or
// IBinaryFunction.
//
// Every place where such a name occurs is one object in the tree of the
// built object: a constant (value 0 until bound) where the name is used as a
// value, a function proxy (the identity until bound) where it is called with
// one argument, a binary-function proxy (the average until bound) where it
// is called with two. The Set...Parameter operations bind every object of a
// name at once; the binding shows at the next evaluation and may be
// repeated. Names are case-sensitive; one name may be a constant, a
// function and a binary function at the same time.
//
// Binding while another thread evaluates the object needs the caller's own
// exclusion, as every change of a function object does.
template <class I> class TIParametrizedFunction
{
public:
    // The built object, owned by this parametrised function; null only
    // before a build has filled it.
    virtual I* GetObject() const = 0;

    // Gives every constant of `name` the value. False, and nothing changed,
    // for a null name or a name without constants. Allocates nothing.
    virtual bool SetConstantParameter(const char* name, float value) = 0;
    // Makes every function proxy of `name` evaluate one clone of `function`
    // (the caller keeps its function); the clone of an earlier binding of
    // the name is deleted. False, and nothing changed, for a null name or a
    // name without proxies.
    virtual bool SetFunctionParameter(const char* name, const IFunction& function) = 0;
    // The same for the binary-function proxies of `name`.
    virtual bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) = 0;

    // New iterators over the names of each kind, each name once, in no
    // particular order. The caller deletes the iterator. It starts at the
    // end (call First); its texts and the iterator itself stay valid while
    // this parametrised function lives.
    virtual Containers::TIConstValueIterator<const char*>* CreateConstantNamesIterator() const = 0;
    virtual Containers::TIConstValueIterator<const char*>* CreateFunctionNamesIterator() const = 0;
    virtual Containers::TIConstValueIterator<const char*>* CreateBinaryFunctionNamesIterator() const = 0;

    virtual ~TIParametrizedFunction() = default;
};

namespace Detail
{

// The constant class that stands for a constant parameter in an object of
// each kind.
template <class I> struct TParameterConstant;
template <> struct TParameterConstant<IConstant>
{
    using Type = CConstant;
};
template <> struct TParameterConstant<IFunction>
{
    using Type = CConstantFunction;
};
template <> struct TParameterConstant<IBinaryFunction>
{
    using Type = CConstantBinaryFunction;
};

// The key text of a TStringHashMap entry.
struct CHashMapKeyText
{
    template <class Entry> const char* operator()(const Entry& entry) const
    {
        return entry.GetKey().GetString();
    }
};

} // namespace Detail

// The parametrised function that the formula builders fill. Each map takes
// a name to the list of the objects that stand for it, in the order in which
// they were registered. The lists belong to the maps; their elements belong
// to the built object's tree and die with it.
template <class I> class TParametrizedFunction : public virtual TIParametrizedFunction<I>
{
public:
    using Constant = typename Detail::TParameterConstant<I>::Type;
    template <class T> using TList = std::vector<T*>;
    template <class T> using TMap = Containers::TStringHashMap<std::unique_ptr<TList<T>>>;
    using NamesIterator = Containers::TIConstValueIterator<const char*>;

    TParametrizedFunction() = default;
    TParametrizedFunction(const TParametrizedFunction&) = delete;
    TParametrizedFunction& operator=(const TParametrizedFunction&) = delete;

    // Deletes the lists first, then the object with every parameter object.
    ~TParametrizedFunction() override
    {
        m_constants.Clear();
        m_functions.Clear();
        m_binaryFunctions.Clear();
        m_object.reset();
    }

    I* GetObject() const override { return m_object.get(); }

    bool SetConstantParameter(const char* name, float value) override
    {
        const TList<Constant>* list = FindList(m_constants, name);
        if (list == nullptr)
            return false;
        bool set = false;
        for (Constant* constant : *list)
        {
            if (constant == nullptr)
                continue;
            constant->SetValue(value);
            set = true;
        }
        return set;
    }

    bool SetFunctionParameter(const char* name, const IFunction& function) override
    {
        return BindProxies(m_functions, name, function);
    }

    bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) override
    {
        return BindProxies(m_binaryFunctions, name, function);
    }

    NamesIterator* CreateConstantNamesIterator() const override { return NewNamesIterator(m_constants); }
    NamesIterator* CreateFunctionNamesIterator() const override { return NewNamesIterator(m_functions); }
    NamesIterator* CreateBinaryFunctionNamesIterator() const override
    {
        return NewNamesIterator(m_binaryFunctions);
    }

    // Takes ownership of `object`, deleting the one held so far.
    virtual void SetObject(I* object) { m_object.reset(object); }

    // Registering, used while the object is built: appends the parameter
    // object to the list of `name`, which is created on first use. A null
    // object, or a null or empty name, registers nothing and gives false.
    // The object stays owned by the caller, who puts it into the tree.
    bool RegisterConstant(const char* name, Constant* constant)
    {
        return Register(m_constants, name, constant);
    }
    bool RegisterFunction(const char* name, CFunctionProxy* proxy)
    {
        return Register(m_functions, name, proxy);
    }
    bool RegisterBinaryFunction(const char* name, CBinaryFunctionProxy* proxy)
    {
        return Register(m_binaryFunctions, name, proxy);
    }

private:
    template <class T> static bool Register(TMap<T>& map, const char* name, T* object)
    {
        if (object == nullptr || name == nullptr || *name == '\0')
            return false;
        std::unique_ptr<TList<T>>* list = map.Find(name);
        if (list == nullptr)
            list = map.Insert(name, std::make_unique<TList<T>>()).first;
        (*list)->push_back(object);
        return true;
    }

    template <class T> static const TList<T>* FindList(const TMap<T>& map, const char* name)
    {
        if (name == nullptr)
            return nullptr;
        const std::unique_ptr<TList<T>>* list = map.Find(name);
        return list != nullptr ? list->get() : nullptr;
    }

    // One clone of `function` for all proxies of `name`: the first proxy
    // owns it, the others borrow it. A proxy that owned the clone of an
    // earlier binding deletes it as it takes the new one.
    template <class Proxy, class F>
    static bool BindProxies(const TMap<Proxy>& map, const char* name, const F& function)
    {
        const TList<Proxy>* list = FindList(map, name);
        if (list == nullptr)
            return false;
        const F* clone = nullptr;
        for (Proxy* proxy : *list)
        {
            if (proxy == nullptr)
                continue;
            if (clone == nullptr)
            {
                std::unique_ptr<const F> made(function.Clone());
                if (made == nullptr)
                    return false;
                clone = made.get();
                proxy->SetTarget(made.release(), 1);
            }
            else
            {
                proxy->SetTarget(clone, 0);
            }
        }
        return clone != nullptr;
    }

    template <class T> static NamesIterator* NewNamesIterator(const TMap<T>& map)
    {
        return new Containers::TStdConstValueIterator<const char*, TMap<T>, Detail::CHashMapKeyText>(map);
    }

    TMap<Constant> m_constants;
    TMap<CFunctionProxy> m_functions;
    TMap<CBinaryFunctionProxy> m_binaryFunctions;
    std::unique_ptr<I> m_object;
};

} // namespace Math
} // namespace Zarvo
