#pragma once

#include <memory>
#include <set>
#include <string>
#include <utility>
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

// The largest evaluation size (see IFunction::GetEvaluationSize) of a
// formula's object: 65,536 function objects gone through by one
// evaluation. A build whose object is larger gives nothing, and a binding
// that would make it larger is refused (see SetFunctionParameter). Formulas
// that call formulas share what they call, so their memory follows their
// text; this bound keeps the work of one evaluation to about 0.1 ms however
// the calls multiply (40 lines that each call the line before twice would
// make 2^40 calls per evaluation), so that a curve graph 1000 pixels wide
// draws such a formula in about 0.1 s.
constexpr EvaluationSize kMaxFormulaSize = EvaluationSize(1) << 16;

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
    // the name is let go. False, and nothing changed, for a null name or a
    // name without proxies.
    //
    // A binding that would make the object's evaluation size larger than
    // kMaxFormulaSize is refused: the proxies of the name evaluate 0 instead,
    // as an input that never bound, and the name is reported by
    // GetRefusedParameter until a later binding of it is taken. The answer
    // is then true when this changed the proxies' target, false when the
    // name was refused already.
    virtual bool SetFunctionParameter(const char* name, const IFunction& function) = 0;
    // The same for the binary-function proxies of `name`.
    virtual bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) = 0;

    // A function or binary-function parameter whose last binding was
    // refused for the size bound; null when there is none. The text stays
    // valid until the next binding.
    virtual const char* GetRefusedParameter() const { return nullptr; }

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
        return BindProxies<CConstantFunction>(m_functions, m_refusedFunctions, name, function);
    }

    bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) override
    {
        return BindProxies<CConstantBinaryFunction>(m_binaryFunctions, m_refusedBinaryFunctions, name,
                                                    function);
    }

    const char* GetRefusedParameter() const override
    {
        if (!m_refusedFunctions.empty())
            return m_refusedFunctions.begin()->c_str();
        if (!m_refusedBinaryFunctions.empty())
            return m_refusedBinaryFunctions.begin()->c_str();
        return nullptr;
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

    // One clone of `function`, shared by all proxies of `name` (and by the
    // clones of this object, which share the proxies' targets). The clone
    // of an earlier binding is let go; the last of its holders deletes it.
    //
    // The object's size with the new binding is its size now, less the
    // proxies of the name as they are, plus the proxies with the function:
    // one walk of the object's own tree and one of the function's, each
    // proxy met counting its target's size without walking it. Past
    // kMaxFormulaSize the proxies get a shared constant of 0 (class Zero)
    // and the name is noted as refused.
    template <class Zero, class Proxy, class F>
    bool BindProxies(const TMap<Proxy>& map, std::set<std::string>& refused, const char* name,
                     const F& function)
    {
        const TList<Proxy>* list = FindList(map, name);
        if (list == nullptr)
            return false;
        EvaluationSize current = 0;
        EvaluationSize count = 0;
        for (const Proxy* proxy : *list)
        {
            if (proxy == nullptr)
                continue;
            current = AddEvaluationSizes(current, proxy->GetEvaluationSize());
            ++count;
        }
        if (count == 0)
            return false;

        const EvaluationSize bound =
            MultiplyEvaluationSize(count, AddEvaluationSizes(1, function.GetEvaluationSize()));
        EvaluationSize size = bound;
        if (m_object != nullptr)
        {
            const EvaluationSize whole = m_object->GetEvaluationSize();
            size = AddEvaluationSizes(whole >= current ? whole - current : 0, bound);
        }

        const std::string key(name);
        std::shared_ptr<const F> target;
        if (size > kMaxFormulaSize)
        {
            if (refused.count(key) != 0)
                return false;
            target = std::make_shared<const Zero>(0.0f);
            refused.insert(key);
        }
        else
        {
            target.reset(function.Clone());
            if (target == nullptr)
                return false;
            refused.erase(key);
        }
        for (Proxy* proxy : *list)
        {
            if (proxy != nullptr)
                proxy->SetSharedTarget(target);
        }
        return true;
    }

    template <class T> static NamesIterator* NewNamesIterator(const TMap<T>& map)
    {
        return new Containers::TStdConstValueIterator<const char*, TMap<T>, Detail::CHashMapKeyText>(map);
    }

    TMap<Constant> m_constants;
    TMap<CFunctionProxy> m_functions;
    TMap<CBinaryFunctionProxy> m_binaryFunctions;
    std::set<std::string> m_refusedFunctions;
    std::set<std::string> m_refusedBinaryFunctions;
    std::unique_ptr<I> m_object;
};

} // namespace Math
} // namespace Zarvo
