#include "Zarvo/Core/Connect.h"
#include "Zarvo/CoreUtilities/MemMessageLog.h"
#include "Zarvo/DataModel/Controls/ParamViewerConfig.h"
#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/CaptureString.h"
#include "Zarvo/DataModel/Objects/CaptureSurface.h"
#include "Zarvo/DataModel/Wrappers/ConnectByRefCommand.h"
#include "Zarvo/DataModel/Wrappers/OpenCommands.h"
#include "Zarvo/Runtime/DynamicObject.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace Zarvo;
using namespace Zarvo::DataModel;
using namespace Zarvo::DataModel::Objects;
using SkinEngine::CDynamicObjectsDictionary;
using SkinEngine::ISkinDynamicObjectsDictionary;
using SkinEngine::TConnectByRefCommand;

// Stand-ins for the GUI core's interfaces, with only the operations that the
// open commands call. The GUI library is never linked into this program.
namespace Zarvo::GUI
{
class ILightWidget
{
public:
    virtual ~ILightWidget() = default;
};

class IWidget
{
public:
    virtual void PlaceAbove(IWidget& sibling) = 0;
    virtual ~IWidget() = default;
};

class IChildCreate
{
public:
    virtual bool CreateInLightWidget(ILightWidget* parent) = 0;
    virtual bool Create(IWidget* parent) = 0;
    virtual ~IChildCreate() = default;
};

class ICreatableWidget : public virtual IWidget, public virtual IChildCreate
{
};
} // namespace Zarvo::GUI

namespace
{

// ---------------------------------------------------------------------------
// Typed look-up

// A look-up of the shape the skin model provides: the object under the
// identifier seen through Object's interface identifier, or null, with the
// two messages written to the dictionary's log when asked to report.
template <class Object>
Object* FindForTest(ISkinDynamicObjectsDictionary& dictionary, const char* identifier, const char* kind,
                    bool report)
{
    Runtime::IDynamicObject* found = dictionary.Find(identifier);
    Core::IMessageLog* log = report ? dictionary.GetMessageLog() : nullptr;
    const std::string id = identifier != nullptr ? identifier : "";
    if (found == nullptr)
    {
        if (log != nullptr)
            log->Log(0, (id + ": Unknown identifier (object does not exist).").c_str(), 0);
        return nullptr;
    }
    auto* object = static_cast<Object*>(found->GetInterface(Runtime::TIdentifier<Object>::Get()));
    if (object == nullptr && log != nullptr)
        log->Log(0, (id + ": Unknown " + kind + " identifier (wrong object type).").c_str(), 0);
    return object;
}

// A dictionary with a log, holding objects that it does not own.
class CModel
{
public:
    CModel() : m_dictionary(&m_log) {}

    template <class Interface> void Add(const char* id, Interface& object)
    {
        auto* dynamic = new Runtime::CDynamicObject();
        dynamic->AddInterface(new Core::TOwnership<Interface>(&object, 0),
                              Runtime::TIdentifier<Interface>::Get());
        ASSERT_TRUE(m_dictionary.Add(id, dynamic, 1));
    }

    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const auto& entry : m_log.GetEntries())
            texts.push_back(entry.text.GetString());
        return texts;
    }

    CoreUtilities::CMemMessageLog m_log;
    CDynamicObjectsDictionary m_dictionary;
};

// A widget bound to one object of kind X, starting on its fallback object.
template <class X> class TFakeBindable : public Core::TConnectablePointer<X>
{
public:
    explicit TFakeBindable(X& fallback) { this->Connect(fallback); }
};

template <class X> using TBindCommand = TConnectByRefCommand<Core::TIConnect<X>, X>;
template <class X> using TRebindCommand = Core::TArgCommandWrapper<Core::TArgCommand<Core::TIConnect<X>, X&>>;

template <class X> TBindCommand<X>* NewBindCommand(CModel& model, TFakeBindable<X>& target, const char* id)
{
    return new TBindCommand<X>(model.m_dictionary, &FindForTest<X>, &target, &Core::TIConnect<X>::Connect,
                               id);
}

using IParam = TICaptureObject<float, IConstParamInfo>;
using IConstParam = TIConstCaptureObject<float, IConstParamInfo>;
using IConstCurve = TIConstCaptureObject<const Math::IFunction&, IConstCurveInfo>;
using IConstSurface = TIConstCaptureObject<const Math::IBinaryFunction&, IConstSurfaceInfo>;
using IString = TICaptureObject<const char*, IConstStringInfo>;
using IConstString = TIConstCaptureObject<const char*, IConstStringInfo>;

// One stored object of every kind that a binding asks for.
struct CObjects
{
    CCaptureParam param;
    CCaptureCurve curve;
    CCaptureSurface surface;
    CCaptureString text;
    CParamInfo info;
    CAction action{nullptr, 0};
};

// Registers an object of kind X under "found" and one of another kind under
// "other"; binds "found", "other" and "missing" and checks the outcome.
template <class X, class Other> void CheckBinding(X& object, Other& other, X& fallback, const char* kind)
{
    SCOPED_TRACE(kind);
    CModel model;
    model.Add<X>("found", object);
    model.Add<Other>("other", other);
    TFakeBindable<X> target(fallback);

    std::unique_ptr<TBindCommand<X>> bind(NewBindCommand(model, target, "found"));
    EXPECT_STREQ(TBindCommand<X>::GetKind(), kind);
    EXPECT_TRUE(bind->Execute());
    EXPECT_EQ(target.GetPointer(), &object);

    // The unbinding command gives the target its fallback object back.
    TRebindCommand<X> unbind(&Core::TIConnect<X>::Connect, &target, fallback);
    static_cast<Core::ICommand&>(unbind).Execute();
    EXPECT_EQ(target.GetPointer(), &fallback);

    std::unique_ptr<TBindCommand<X>> wrongKind(NewBindCommand(model, target, "other"));
    EXPECT_FALSE(wrongKind->Execute());
    EXPECT_EQ(target.GetPointer(), &fallback);

    std::unique_ptr<TBindCommand<X>> missing(NewBindCommand(model, target, "missing"));
    EXPECT_FALSE(missing->Execute());
    EXPECT_EQ(target.GetPointer(), &fallback);

    EXPECT_EQ(
        model.Messages(),
        (std::vector<std::string>{std::string("other: Unknown ") + kind + " identifier (wrong object type).",
                                  "missing: Unknown identifier (object does not exist)."}));
}

} // namespace

TEST(ConnectByRefCommand, EveryKindBindsWhatItFindsAndReportsWithItsOwnKindWord)
{
    CObjects objects, fallbacks;
    CheckBinding<IParam, IConstCurve>(objects.param, objects.curve, fallbacks.param, "parameter");
    CheckBinding<IConstParam, IConstCurve>(objects.param, objects.curve, fallbacks.param,
                                           "read only parameter");
    CheckBinding<IConstCurve, IConstParam>(objects.curve, objects.param, fallbacks.curve, "read only curve");
    CheckBinding<IConstSurface, IConstCurve>(objects.surface, objects.curve, fallbacks.surface,
                                             "read only surface");
    CheckBinding<IString, IConstString>(objects.text, objects.text, fallbacks.text, "string");
    CheckBinding<IConstString, IConstParam>(objects.text, objects.param, fallbacks.text, "read only string");
    CheckBinding<IConstAction, IConstParamInfo>(objects.action, objects.info, fallbacks.action, "action");
}

TEST(ConnectByRefCommand, AViewerConfigurationFollowsTheDescriptionItFindsAndItsFallback)
{
    CModel model;
    CParamInfo found(1, "steps", "", "", nullptr, 0.0f, 4.0f, 0.0f);
    CParamInfo fallback(2, "fallback", "", "", nullptr, 0.0f, 1.0f, 0.0f);
    CCaptureParam param;
    model.Add<IConstParamInfo>("steps.info", found);
    model.Add<IConstParam>("steps", param);
    Controls::CParamViewerConfig config(fallback);

    using CBind = TConnectByRefCommand<Controls::CParamViewerConfig, const IConstParamInfo>;
    EXPECT_STREQ(CBind::GetKind(), "parameter info");

    CBind wrongKind(model.m_dictionary, &FindForTest<IConstParamInfo>, &config,
                    &Controls::CParamViewerConfig::SetParamInfo, "steps");
    EXPECT_FALSE(wrongKind.Execute());
    EXPECT_EQ(&config.GetParamInfo(), &fallback);
    EXPECT_EQ(model.Messages(),
              (std::vector<std::string>{"steps: Unknown parameter info identifier (wrong object type)."}));

    CBind bind(model.m_dictionary, &FindForTest<IConstParamInfo>, &config,
               &Controls::CParamViewerConfig::SetParamInfo, "steps.info");
    EXPECT_TRUE(bind.Execute());
    EXPECT_EQ(&config.GetParamInfo(), &found);
    EXPECT_EQ(config.GetPositionsCount(), 5);

    Core::TArgCommandWrapper<Core::TArgCommand<Controls::CParamViewerConfig, const IConstParamInfo&>> unbind(
        &Controls::CParamViewerConfig::SetParamInfo, &config, fallback);
    static_cast<Core::ICommand&>(unbind).Execute();
    EXPECT_EQ(&config.GetParamInfo(), &fallback);
}

TEST(ConnectByRefCommand, TheIdentifierIsTheCommandsOwnCopy)
{
    CModel model;
    CObjects objects, fallbacks;
    model.Add<IConstParam>("gain", objects.param);
    TFakeBindable<IConstParam> target(fallbacks.param);

    char identifier[] = "gain";
    std::unique_ptr<TBindCommand<IConstParam>> bind(NewBindCommand(model, target, identifier));
    std::strcpy(identifier, "xxxx");
    EXPECT_STREQ(bind->GetIdentifier(), "gain");
    EXPECT_NE(bind->GetIdentifier(), identifier);
    EXPECT_TRUE(bind->Execute());
    EXPECT_EQ(target.GetPointer(), &objects.param);

    // Never run: the copy is released all the same (the leak checker sees it).
    delete NewBindCommand(model, target, "never run");
}

TEST(ConnectByRefCommand, WithoutIdentifierNothingIsFoundAndTheEmptyIdentifierIsReported)
{
    CModel model;
    CObjects fallbacks;
    TFakeBindable<IConstParam> target(fallbacks.param);
    std::unique_ptr<TBindCommand<IConstParam>> bind(NewBindCommand(model, target, nullptr));
    EXPECT_EQ(bind->GetIdentifier(), nullptr);
    EXPECT_FALSE(bind->Execute());
    EXPECT_EQ(target.GetPointer(), &fallbacks.param);
    EXPECT_EQ(model.Messages(), (std::vector<std::string>{": Unknown identifier (object does not exist)."}));
}

// ---------------------------------------------------------------------------
// Open commands

namespace
{

// A native widget (or tooltip) that records what it was asked, into a log
// shared with its siblings.
class CFakeWidget : public GUI::ICreatableWidget
{
public:
    CFakeWidget(std::string name, std::vector<std::string>& log, bool creates = true)
        : m_name(std::move(name)), m_log(log), m_bCreates(creates)
    {
    }

    bool CreateInLightWidget(GUI::ILightWidget* parent) override
    {
        m_pLightParent = parent;
        m_log.push_back(m_name + " created in light widget");
        return m_bCreates;
    }
    bool Create(GUI::IWidget* parent) override
    {
        m_pParent = parent;
        m_log.push_back(m_name + " created in widget");
        return m_bCreates;
    }
    void PlaceAbove(GUI::IWidget& sibling) override
    {
        m_pBelow = &sibling;
        m_log.push_back(m_name + " placed above");
    }

    std::string m_name;
    std::vector<std::string>& m_log;
    bool m_bCreates;
    GUI::ILightWidget* m_pLightParent = nullptr;
    GUI::IWidget* m_pParent = nullptr;
    GUI::IWidget* m_pBelow = nullptr;
};

class CFakeLightParent : public GUI::ILightWidget
{
};

using Log = std::vector<std::string>;

} // namespace

TEST(OpenCommands, AWidgetIsCreatedInALightWidgetParentAndPlacedOnlyAboveAGivenSibling)
{
    for (bool creates : {true, false})
    {
        Log log;
        CFakeLightParent parent;
        CFakeWidget sibling("sibling", log), alone("alone", log), placed("placed", log, creates);

        TOpenWidgetCommand<GUI::ILightWidget> openAlone(&alone, &parent, nullptr);
        static_cast<Core::ICommand&>(openAlone).Execute();
        EXPECT_EQ(alone.m_pLightParent, &parent);
        EXPECT_EQ(alone.m_pBelow, nullptr);

        // The creation's answer is not looked at.
        std::unique_ptr<Core::ICommand> openPlaced(
            new TOpenWidgetCommand<GUI::ILightWidget>(&placed, &parent, &sibling));
        openPlaced->Execute();
        EXPECT_EQ(placed.m_pLightParent, &parent);
        EXPECT_EQ(placed.m_pBelow, &sibling);
        EXPECT_EQ(log, (Log{"alone created in light widget", "placed created in light widget",
                            "placed placed above"}));
    }
}

TEST(OpenCommands, AWidgetIsCreatedInANativeParentAndThenPlacedAboveItsSibling)
{
    Log log;
    CFakeWidget parent("parent", log), sibling("sibling", log), widget("widget", log), alone("alone", log);

    TOpenWidgetCommand<GUI::IWidget> open(&widget, &parent, &sibling);
    static_cast<Core::ICommand&>(open).Execute();
    TOpenWidgetCommand<GUI::IWidget> openAlone(&alone, &parent, nullptr);
    static_cast<Core::ICommand&>(openAlone).Execute();

    EXPECT_EQ(widget.m_pParent, static_cast<GUI::IWidget*>(&parent));
    EXPECT_EQ(widget.m_pBelow, static_cast<GUI::IWidget*>(&sibling));
    EXPECT_EQ(alone.m_pParent, static_cast<GUI::IWidget*>(&parent));
    EXPECT_EQ(alone.m_pBelow, nullptr);
    EXPECT_EQ(log, (Log{"widget created in widget", "widget placed above", "alone created in widget"}));
}

TEST(OpenCommands, ATooltipIsCreatedInItsParentWithTheOperationOfThatParentKind)
{
    Log log;
    CFakeLightParent lightParent;
    CFakeWidget nativeParent("parent", log), inLight("in light", log), inNative("in native", log);

    TOpenWindowCommand<GUI::ILightWidget> openInLight(&inLight, &lightParent);
    TOpenWindowCommand<GUI::IWidget> openInNative(&inNative, &nativeParent);
    static_cast<Core::ICommand&>(openInLight).Execute();
    static_cast<Core::ICommand&>(openInNative).Execute();

    EXPECT_EQ(inLight.m_pLightParent, &lightParent);
    EXPECT_EQ(inNative.m_pParent, static_cast<GUI::IWidget*>(&nativeParent));
    EXPECT_EQ(log, (Log{"in light created in light widget", "in native created in widget"}));
}

TEST(OpenCommands, ACommandDeletedUnrunTouchesNothing)
{
    Log log;
    CFakeWidget parent("parent", log), widget("widget", log), sibling("sibling", log);
    delete static_cast<Core::ICommand*>(new TOpenWidgetCommand<GUI::IWidget>(&widget, &parent, &sibling));
    delete static_cast<Core::ICommand*>(new TOpenWindowCommand<GUI::IWidget>(&widget, &parent));
    EXPECT_TRUE(log.empty());
}
