#pragma once

// What the curve, grid and XY view suites share: a drawing surface that
// records every call with the pen it was made with, a function of one
// variable given by a callable, curves over chosen axes, and a counter of
// redraw requests.

#include "../support/LambdaFunctions.h"
#include "Zarvo/Core/Command.h"
#include "Zarvo/Core/EventProvider.h"
#include "Zarvo/DataModel/Controls/ParamTextViewer.h"
#include "Zarvo/DataModel/Objects/CaptureCurve.h"
#include "Zarvo/DataModel/Objects/CaptureParam.h"
#include "Zarvo/DataModel/Objects/ParamInfo.h"
#include "Zarvo/Graphics/DrawSurface.h"
#include "Zarvo/Graphics/Font.h"
#include "Zarvo/Graphics/Graphics2D.h"
#include "Zarvo/Math/Function.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace ZarvoTest
{

namespace Gr = Zarvo::Graphics;
using Zarvo::Core::C2DPoint;
using Zarvo::Core::C2DRectangle;
using Zarvo::Core::C2DSize;
using Zarvo::DataModel::Objects::CCaptureCurve;
using Zarvo::DataModel::Objects::CParamInfo;
using Gr::C2DFloatPoint;
using Gr::CColor;

const float kInfinity = std::numeric_limits<float>::infinity();
const float kNotANumber = std::numeric_limits<float>::quiet_NaN();

// One call on the recording surface. Drawing calls carry their points and
// the pen colour and style in force when they were made.
struct SSurfaceCall
{
    std::string op;
    CColor color{0, 0, 0};
    int style = 0;
    std::vector<C2DPoint> points;
    std::vector<C2DFloatPoint> floatPoints;
};

// A drawing surface that draws nothing and logs every call: the drawing
// operations ("line", "polyline", "point", "points" and their "F" forms,
// "fill", "text"), and the state operations ("pen", "style", "textmode",
// "save", "restore", "translate", "clip").
class CRecordingSurface : public virtual Gr::IDrawSurface
{
public:
    std::vector<SSurfaceCall> calls;
    bool transparentText = true;

    // The drawing calls alone, in order.
    std::vector<SSurfaceCall> Drawings() const
    {
        std::vector<SSurfaceCall> drawings;
        for (const SSurfaceCall& call : calls)
        {
            if (IsDrawing(call.op))
                drawings.push_back(call);
        }
        return drawings;
    }
    int Count(const std::string& op) const
    {
        int count = 0;
        for (const SSurfaceCall& call : calls)
            count += call.op == op ? 1 : 0;
        return count;
    }
    // Every point of every integer drawing call, in order.
    std::vector<C2DPoint> AllPoints() const
    {
        std::vector<C2DPoint> points;
        for (const SSurfaceCall& call : calls)
            points.insert(points.end(), call.points.begin(), call.points.end());
        return points;
    }
    std::vector<C2DFloatPoint> AllFloatPoints() const
    {
        std::vector<C2DFloatPoint> points;
        for (const SSurfaceCall& call : calls)
            points.insert(points.end(), call.floatPoints.begin(), call.floatPoints.end());
        return points;
    }
    void Clear() { calls.clear(); }

    Gr::CNativeContext* GetNativeContext() override { return nullptr; }
    void SetPenColor(const CColor& color) override
    {
        m_pen = color;
        Log("pen");
    }
    void SetPenWidth(int) override {}
    void DrawLine(const C2DPoint& from, const C2DPoint& to) override { Log("line", {from, to}); }
    void DrawPolyline(const C2DPoint* points, int count) override
    {
        Log("polyline", std::vector<C2DPoint>(points, points + count));
    }
    void DrawPoint(const C2DPoint& point) override { Log("point", {point}); }
    void DrawPoints(const C2DPoint* points, int count) override
    {
        Log("points", std::vector<C2DPoint>(points, points + count));
    }
    void DrawRectangle(const C2DRectangle&) override { Log("rectangle"); }
    void DrawLineF(const C2DFloatPoint& from, const C2DFloatPoint& to) override { LogF("lineF", {from, to}); }
    void DrawPolylineF(const C2DFloatPoint* points, int count) override
    {
        LogF("polylineF", std::vector<C2DFloatPoint>(points, points + count));
    }
    void DrawPointF(const C2DFloatPoint& point) override { LogF("pointF", {point}); }
    void DrawPointsF(const C2DFloatPoint* points, int count) override
    {
        LogF("pointsF", std::vector<C2DFloatPoint>(points, points + count));
    }
    void SetFillColor(const CColor&) override {}
    void FillRectangle(const C2DRectangle&) override { Log("fill"); }
    void DrawImage(const Gr::IImage&, const C2DPoint&, const C2DPoint&, const C2DSize&) override { Log("image"); }
    void DrawImageAlpha(const Gr::IImage&, const C2DPoint&, const C2DPoint&, const C2DSize&, unsigned char) override
    {
        Log("image");
    }
    void DrawImageStretched(const Gr::IImage&, const C2DRectangle&, const C2DRectangle&) override { Log("image"); }
    void DrawBitmap(Gr::IBitmap&, const C2DPoint&, const C2DPoint&, const C2DSize&) override { Log("bitmap"); }
    void DrawBitmapAlpha(Gr::IBitmap&, const C2DPoint&, const C2DPoint&, const C2DSize&, unsigned char) override
    {
        Log("bitmap");
    }
    void DrawBitmapStretched(Gr::IBitmap&, const C2DRectangle&, const C2DRectangle&) override { Log("bitmap"); }
    void DrawText(const char*, const C2DPoint&) override { Log("text"); }
    void DrawTextInRect(const char*, const C2DRectangle&, const Gr::CTextFormat&) override { Log("text"); }
    void SetFont(const Gr::IFont&) override {}
    void SetTextMode(bool transparent) override
    {
        transparentText = transparent;
        Log("textmode");
    }
    C2DSize MeasureText(const char*) override { return C2DSize(); }
    C2DSize MeasureText(const char*, const Gr::CTextFormat&, int) override { return C2DSize(); }
    void Translate(const C2DPoint&) override { Log("translate"); }
    C2DPoint GetOrigin() override { return C2DPoint(); }
    C2DRectangle GetClipBox() override { return C2DRectangle(-(1 << 24), -(1 << 24), 1 << 25, 1 << 25); }
    void ClipToRectangle(const C2DRectangle&) override { Log("clip"); }
    void SaveState() override { Log("save"); }
    void RestoreState() override { Log("restore"); }
    Gr::IBitmap* GetBitmap() override { return nullptr; }
    const Gr::IBitmap* GetBitmap() const override { return nullptr; }
    void SetPenStyle(int style) override
    {
        m_nStyle = style;
        Log("style");
    }

private:
    static bool IsDrawing(const std::string& op)
    {
        for (const char* drawing : {"line", "polyline", "point", "points", "lineF", "polylineF", "pointF", "pointsF",
                                    "rectangle", "fill", "image", "bitmap", "text"})
        {
            if (op == drawing)
                return true;
        }
        return false;
    }
    void Log(const char* op, std::vector<C2DPoint> points = {}, std::vector<C2DFloatPoint> floatPoints = {})
    {
        SSurfaceCall call;
        call.op = op;
        call.color = m_pen;
        call.style = m_nStyle;
        call.points = std::move(points);
        call.floatPoints = std::move(floatPoints);
        calls.push_back(std::move(call));
    }
    void LogF(const char* op, std::vector<C2DFloatPoint> points) { Log(op, {}, std::move(points)); }

    CColor m_pen{0, 0, 0};
    int m_nStyle = 0;
};


constexpr int kTypeInteger = 1;
constexpr int kTypeReal = 2;

// A description of a real (or integer) axis from min to max.
inline CParamInfo Axis(float min, float max, float defaultValue = 0.0f, int type = kTypeReal)
{
    return CParamInfo(type, "axis", "", "", nullptr, min, max, defaultValue);
}

// The identity, the diagonal of 0..1 axes.
inline float Identity(float x)
{
    return x;
}

// A stored curve over the given axes, holding f (the identity when none).
struct SCurve
{
    CCaptureCurve curve;

    SCurve(const CParamInfo& x, const CParamInfo& y, std::function<float(float)> f = {})
    {
        curve.GetEditableInfo().SetXInfo(x);
        curve.GetEditableInfo().SetYInfo(y);
        if (f)
            Set(std::move(f));
    }
    void Set(std::function<float(float)> f) { curve.SetValue(CLambdaFunction(std::move(f))); }
};

// Counts the redraw requests of a graphics object and keeps the last
// rectangle.
class CRedrawCounter
{
public:
    explicit CRedrawCounter(Gr::I2DGraphics& graphics)
        : m_provider(graphics.GetRedrawRequestProvider()), m_listener(&CRedrawCounter::OnRedraw, this)
    {
        m_provider.AddListener(&m_listener);
    }
    ~CRedrawCounter() { m_provider.RemoveListener(&m_listener); }
    CRedrawCounter(const CRedrawCounter&) = delete;
    CRedrawCounter& operator=(const CRedrawCounter&) = delete;

    int count = 0;
    C2DRectangle last;

private:
    void OnRedraw(const C2DRectangle& rect)
    {
        ++count;
        last = rect;
    }

    Gr::IRedrawRequestProvider& m_provider;
    Zarvo::Core::TArgCommand<CRedrawCounter, const C2DRectangle&> m_listener;
};

// Counts the raises of an event.
class CEventCounter
{
public:
    explicit CEventCounter(Zarvo::Core::IEventProvider& event)
        : m_event(event), m_listener(&CEventCounter::OnEvent, this)
    {
        m_event.AddListener(static_cast<Zarvo::Core::ICommand*>(&m_listener));
    }
    ~CEventCounter() { m_event.RemoveListener(static_cast<Zarvo::Core::ICommand*>(&m_listener)); }
    CEventCounter(const CEventCounter&) = delete;
    CEventCounter& operator=(const CEventCounter&) = delete;

    int count = 0;

private:
    void OnEvent() { ++count; }

    Zarvo::Core::IEventProvider& m_event;
    Zarvo::Core::TCommand<CEventCounter> m_listener;
};

// Makes each change twice: the first must ask for one redraw of the whole
// graphics, the second (the same value again) for none.
inline void ExpectRedrawOnlyOnChange(Gr::I2DGraphics& graphics, const std::vector<std::function<void()>>& changes)
{
    CRedrawCounter redraws(graphics);
    const C2DSize size = graphics.GetSize();
    for (size_t i = 0; i < changes.size(); ++i)
    {
        SCOPED_TRACE(::testing::Message() << "change " << i);
        const int before = redraws.count;
        changes[i]();
        EXPECT_EQ(redraws.count, before + 1);
        EXPECT_EQ(redraws.last, C2DRectangle(0, 0, size.width, size.height));
        changes[i]();
        EXPECT_EQ(redraws.count, before + 1);
    }
}

// One text drawn on a CTextRecordingSurface: the text, its rectangle in the
// coordinates of the surface's first origin (every move of the origin
// applied) and the pen colour it was drawn in.
struct SDrawnText
{
    std::string text;
    C2DRectangle rect;
    CColor color{0, 0, 0};
};

// A recording surface that also follows the moves of its origin (saved and
// restored with the state) and keeps every text drawn in a rectangle.
class CTextRecordingSurface : public CRecordingSurface
{
public:
    std::vector<SDrawnText> texts;

    void SetPenColor(const CColor& color) override
    {
        m_textColor = color;
        CRecordingSurface::SetPenColor(color);
    }
    void Translate(const C2DPoint& offset) override
    {
        m_origin.x += offset.x;
        m_origin.y += offset.y;
        CRecordingSurface::Translate(offset);
    }
    C2DPoint GetOrigin() override { return m_origin; }
    void SaveState() override
    {
        m_saved.push_back(m_origin);
        CRecordingSurface::SaveState();
    }
    void RestoreState() override
    {
        if (!m_saved.empty())
        {
            m_origin = m_saved.back();
            m_saved.pop_back();
        }
        CRecordingSurface::RestoreState();
    }
    void DrawTextInRect(const char* text, const C2DRectangle& rect, const Gr::CTextFormat& format) override
    {
        SDrawnText drawn;
        drawn.text = text != nullptr ? text : "";
        drawn.rect = C2DRectangle(rect.x + m_origin.x, rect.y + m_origin.y, rect.width, rect.height);
        drawn.color = m_textColor;
        texts.push_back(std::move(drawn));
        CRecordingSurface::DrawTextInRect(text, rect, format);
    }
    // The origin, relative to the first one, once every state is restored.
    C2DPoint FinalOrigin() const { return m_origin; }
    bool StatesBalanced() const { return m_saved.empty(); }

private:
    C2DPoint m_origin;
    std::vector<C2DPoint> m_saved;
    CColor m_textColor{0, 0, 0};
};

// DejaVu Sans of the given pixel size, the labels' font in the ruler tests.
inline Gr::CFont DejaVuSans(int size)
{
    Gr::CFontDescription description;
    description.SetFaceName("DejaVu Sans");
    description.SetSize(size);
    return Gr::CFont(description);
}

// The display text of a value of the description, as a value text shows it.
inline std::string DisplayText(const Zarvo::DataModel::Objects::IConstParamInfo& info, float value)
{
    Zarvo::DataModel::Objects::CCaptureParam param;
    param.GetEditableInfo().CopyFrom(info);
    param.SetValue(value);
    Zarvo::DataModel::Controls::CParamTextViewer viewer(param);
    return viewer.GetValue();
}

} // namespace ZarvoTest
