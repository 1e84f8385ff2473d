// The layout elements (COLUMN, ROW, CELL, LAYER_STACK, TABLE, TABLE_ROW), the
// cells of widgets, and the layout settings that a cell with an "id"
// publishes.

#include "Zarvo/GUI/WidgetLayoutCell.h"
#include "Zarvo/Layout/TableLayoutCell.h"
#include "Zarvo/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Zarvo/SkinEngine/UI/SkinUIProperties.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Zarvo
{
namespace SkinEngine
{

using Containers::CNamedAttributes;
using Core::Align::EHAlign;
using Core::Align::EVAlign;

namespace
{

const char* const kHAlignTexts = "left;center;right";
const char* const kVAlignTexts = "top;center;bottom";

EHAlign ReadHAlign(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    if (CNamedAttributes::IsValue(attributes, name, "left"))
        return Core::Align::kHAlignLeft;
    if (CNamedAttributes::IsValue(attributes, name, "right"))
        return Core::Align::kHAlignRight;
    return Core::Align::kHAlignCenter;
}

EVAlign ReadVAlign(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    if (CNamedAttributes::IsValue(attributes, name, "top"))
        return Core::Align::kVAlignTop;
    if (CNamedAttributes::IsValue(attributes, name, "bottom"))
        return Core::Align::kVAlignBottom;
    return Core::Align::kVAlignCenter;
}

// "row" 0, "layer_stack" 2, anything else (or nothing) a column.
Layout::ELayoutType ReadLayoutType(const Containers::IConstNamedAttributes& attributes)
{
    if (CNamedAttributes::IsValue(attributes, "layout_type", "row"))
        return Layout::kLayoutRow;
    if (CNamedAttributes::IsValue(attributes, "layout_type", "layer_stack"))
        return Layout::kLayoutLayerStack;
    return Layout::kLayoutColumn;
}

// Margins and spacing of a cell: "margin", then "h_margin" and "v_margin"
// over it, and "spacing".
struct CCellSpacing
{
    int hMargin;
    int vMargin;
    int spacing;
};

CCellSpacing ReadCellSpacing(const Containers::IConstNamedAttributes& attributes)
{
    const int margin = CNamedAttributes::GetInt(attributes, "margin", 0);
    return CCellSpacing{CNamedAttributes::GetInt(attributes, "h_margin", margin),
                        CNamedAttributes::GetInt(attributes, "v_margin", margin),
                        CNamedAttributes::GetInt(attributes, "spacing", 0)};
}

// A fixed size from "width" and "height" (-1 for a missing one); an axis
// with a size of its own is not automatic.
void ApplyFixedSize(Layout::IGroupLayoutCell& cell, const Containers::IConstNamedAttributes& attributes)
{
    const int width = ReadSizeAttribute(attributes, "width", -1);
    const int height = ReadSizeAttribute(attributes, "height", -1);
    cell.SetAutoWidth(width == -1);
    cell.SetAutoHeight(height == -1);
    cell.SetFixedSize(Core::C2DSize(width, height));
}

// The integer at the start of the text (blanks and a sign allowed).
bool StartsWithInteger(const char* text, int& value)
{
    char* end = nullptr;
    errno = 0;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text)
        return false;
    if (errno == ERANGE || parsed > INT_MAX || parsed < INT_MIN)
        value = parsed < 0 ? INT_MIN : INT_MAX;
    else
        value = static_cast<int>(parsed);
    return true;
}

} // namespace

bool CSkinUIElementsHandler::AddLayoutCell(Layout::IGroupLayoutCell* cell, const IConstNamedAttributes& attributes)
{
    Layout::IGroupLayoutCell* parent = GetCurrentCell();
    bool result = true;
    if (parent != nullptr)
    {
        Layout::ILayoutOptions* options = parent->AddCell(cell, Layout::CLayoutOptions(), 1);
        if (options != nullptr)
            result = ReadLayoutOptions(*options, attributes);
        // A collection item adds to a cell outside itself: disconnecting the
        // item takes the cell out again.
        if (m_cells.empty())
            m_pSkinData->AddLayoutCell(cell);
    }
    m_cells.push_back(cell);
    return result;
}

bool CSkinUIElementsHandler::ReadLayoutOptions(Layout::ILayoutOptions& options,
                                               const IConstNamedAttributes& attributes)
{
    options.SetHAlign(ReadHAlign(attributes, "h_align"));
    options.SetVAlign(ReadVAlign(attributes, "v_align"));
    if (attributes.GetValue("h_position") != nullptr)
        options.SetHPosition(CNamedAttributes::GetInt(attributes, "h_position", 0));
    if (attributes.GetValue("v_position") != nullptr)
        options.SetVPosition(CNamedAttributes::GetInt(attributes, "v_position", 0));
    float share = 0.0f;
    if (ReadPercentAttribute(attributes, "width", share))
        options.SetWidthPercent(share);
    if (ReadPercentAttribute(attributes, "height", share))
        options.SetHeightPercent(share);
    options.SetFlex(ReadFloatAttribute(attributes, "flex", 0.0f));

    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    Layout::ILayoutOptions* owner = &options;
    return PublishProperty(*this, id, "h_align",
                           CPropertyDescription{kIntegerType, "H Align", 0.0f, 2.0f,
                                                static_cast<float>(options.GetHAlign()), kHAlignTexts},
                           [owner]
                           {
                               return std::make_unique<CHAlignWrapper>(owner, &Layout::ILayoutOptions::GetHAlign,
                                                                       &Layout::ILayoutOptions::SetHAlign, nullptr,
                                                                       nullptr, nullptr, nullptr, nullptr);
                           }) &&
           PublishProperty(*this, id, "v_align",
                           CPropertyDescription{kIntegerType, "V Align", 0.0f, 2.0f,
                                                static_cast<float>(options.GetVAlign()), kVAlignTexts},
                           [owner]
                           {
                               return std::make_unique<CVAlignWrapper>(owner, &Layout::ILayoutOptions::GetVAlign,
                                                                       &Layout::ILayoutOptions::SetVAlign, nullptr,
                                                                       nullptr, nullptr, nullptr, nullptr);
                           }) &&
           PublishProperty(*this, id, "flex",
                           CPropertyDescription{kRealType, "Flex", 0.0f, 100.0f, options.GetFlex(), nullptr, 0,
                                                "%.0f"},
                           [owner]
                           {
                               return std::make_unique<CFlexWrapper>(owner, &Layout::ILayoutOptions::GetFlex,
                                                                     &Layout::ILayoutOptions::SetFlex, nullptr,
                                                                     nullptr, nullptr, nullptr, nullptr);
                           });
}

bool CSkinUIElementsHandler::ReadGroupCellAttributes(Layout::IGroupLayoutCell& cell,
                                                     const IConstNamedAttributes& attributes)
{
    cell.SetInternalAlign(std::make_pair(ReadHAlign(attributes, "internal_h_align"),
                                         ReadVAlign(attributes, "internal_v_align")));
    cell.SetVisible(!CNamedAttributes::IsValue(attributes, "display", "false"));

    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    Layout::IGroupLayoutCell* owner = &cell;
    const auto margin = [owner](int (Layout::IGroupLayoutCell::*getter)() const,
                                void (Layout::IGroupLayoutCell::*setter)(int))
    {
        return [owner, getter, setter]
        { return std::make_unique<CMarginWrapper>(owner, getter, setter, nullptr, nullptr, nullptr, nullptr, nullptr); };
    };
    const float minH = static_cast<float>(CNamedAttributes::GetInt(attributes, "min_h_margin", -100));
    const float maxH = static_cast<float>(CNamedAttributes::GetInt(attributes, "max_h_margin", 100));
    const float minV = static_cast<float>(CNamedAttributes::GetInt(attributes, "min_v_margin", -100));
    const float maxV = static_cast<float>(CNamedAttributes::GetInt(attributes, "max_v_margin", 100));
    return PublishProperty(*this, id, "h_margin",
                           CPropertyDescription{kIntegerType, "H Margin", minH, maxH,
                                                static_cast<float>(cell.GetHMargin()), nullptr, 0, "%.0f"},
                           margin(&Layout::IGroupLayoutCell::GetHMargin, &Layout::IGroupLayoutCell::SetHMargin)) &&
           PublishProperty(*this, id, "v_margin",
                           CPropertyDescription{kIntegerType, "V Margin", minV, maxV,
                                                static_cast<float>(cell.GetVMargin()), nullptr, 0, "%.0f"},
                           margin(&Layout::IGroupLayoutCell::GetVMargin, &Layout::IGroupLayoutCell::SetVMargin)) &&
           PublishProperty(*this, id, "internal_h_align",
                           CPropertyDescription{kIntegerType, "Internal H-Align", 0.0f, 2.0f,
                                                static_cast<float>(cell.GetInternalHAlign()), kHAlignTexts},
                           [owner]
                           {
                               return std::make_unique<CInternalHAlignWrapper>(
                                   owner, &Layout::IGroupLayoutCell::GetInternalHAlign,
                                   &Layout::IGroupLayoutCell::SetInternalHAlign, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
                           }) &&
           PublishProperty(*this, id, "internal_v_align",
                           CPropertyDescription{kIntegerType, "Internal V-Align", 0.0f, 2.0f,
                                                static_cast<float>(cell.GetInternalVAlign()), kVAlignTexts},
                           [owner]
                           {
                               return std::make_unique<CInternalVAlignWrapper>(
                                   owner, &Layout::IGroupLayoutCell::GetInternalVAlign,
                                   &Layout::IGroupLayoutCell::SetInternalVAlign, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
                           }) &&
           PublishProperty(*this, id, "display",
                           CPropertyDescription{kBooleanType, "Display", 0.0f, 1.0f, cell.IsVisible() ? 1.0f : 0.0f,
                                                "false;true"},
                           [owner]
                           {
                               return std::make_unique<CDisplayWrapper>(
                                   owner, &Layout::ILayoutCell::IsVisible, &Layout::ILayoutCell::SetVisible, nullptr,
                                   nullptr, nullptr, nullptr, nullptr);
                           });
}

bool CSkinUIElementsHandler::ReadGroupLayoutAttributes(Layout::CGroupLayoutCell& cell,
                                                       const IConstNamedAttributes& attributes)
{
    if (!ReadGroupCellAttributes(cell, attributes))
        return false;
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    Layout::CGroupLayoutCell* owner = &cell;
    const float minSpacing = static_cast<float>(CNamedAttributes::GetInt(attributes, "min_spacing", -100));
    const float maxSpacing = static_cast<float>(CNamedAttributes::GetInt(attributes, "max_spacing", 100));
    return PublishProperty(*this, id, "layout_type",
                           CPropertyDescription{kIntegerType, "Layout", 0.0f, 2.0f,
                                                static_cast<float>(cell.GetLayoutType()),
                                                "horizontal;vertical;stack"},
                           [owner]
                           {
                               return std::make_unique<CLayoutTypeWrapper>(
                                   owner, &Layout::CGroupLayoutCell::GetLayoutType,
                                   &Layout::CGroupLayoutCell::SetLayoutType, nullptr, nullptr, nullptr, nullptr,
                                   nullptr);
                           }) &&
           PublishProperty(*this, id, "spacing",
                           CPropertyDescription{kIntegerType, "Spacing", minSpacing, maxSpacing,
                                                static_cast<float>(cell.GetSpacing()), nullptr, 0, "%.0f"},
                           [owner]
                           {
                               return std::make_unique<CSpacingWrapper>(
                                   owner, &Layout::CGroupLayoutCell::GetSpacing, &Layout::CGroupLayoutCell::SetSpacing,
                                   nullptr, nullptr, nullptr, nullptr, nullptr);
                           });
}

bool CSkinUIElementsHandler::StartGroupElement(const IConstNamedAttributes& attributes, Layout::ELayoutType type)
{
    PushTextStyle(attributes);
    const CCellSpacing spacing = ReadCellSpacing(attributes);
    auto* cell = new Layout::CGroupLayoutCell(ReadSizeAttribute(attributes, "width", 0),
                                              ReadSizeAttribute(attributes, "height", 0), spacing.hMargin,
                                              spacing.vMargin, spacing.spacing, type);
    const bool read = ReadGroupLayoutAttributes(*cell, attributes);
    ApplyFixedSize(*cell, attributes);
    const bool added = AddLayoutCell(cell, attributes);
    return read && added;
}

bool CSkinUIElementsHandler::OnColumnStart(const IConstNamedAttributes& attributes)
{
    return StartGroupElement(attributes, Layout::kLayoutColumn);
}

bool CSkinUIElementsHandler::OnRowStart(const IConstNamedAttributes& attributes)
{
    return StartGroupElement(attributes, Layout::kLayoutRow);
}

bool CSkinUIElementsHandler::OnCellStart(const IConstNamedAttributes& attributes)
{
    return StartGroupElement(attributes, ReadLayoutType(attributes));
}

bool CSkinUIElementsHandler::OnLayerStackStart(const IConstNamedAttributes& attributes)
{
    return StartGroupElement(attributes, Layout::kLayoutLayerStack);
}

bool CSkinUIElementsHandler::OnTableStart(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    const CCellSpacing spacing = ReadCellSpacing(attributes);
    int hSpacing = CNamedAttributes::GetInt(attributes, "h_spacing", -1);
    int vSpacing = CNamedAttributes::GetInt(attributes, "v_spacing", -1);
    if (hSpacing == -1)
        hSpacing = spacing.spacing;
    if (vSpacing == -1)
        vSpacing = spacing.spacing;
    auto* table = new Layout::CTableLayoutCell(0, 0, spacing.hMargin, spacing.vMargin, hSpacing, vSpacing);
    PushTable(table);
    ReadGroupCellAttributes(*table, attributes);
    ApplyFixedSize(*table, attributes);
    return AddLayoutCell(table, attributes);
}

bool CSkinUIElementsHandler::EndTable()
{
    PopTable();
    PopElement();
    return true;
}

bool CSkinUIElementsHandler::OnTableRowStart(const IConstNamedAttributes& attributes)
{
    PushTextStyle(attributes);
    Layout::CTableLayoutCell* table = GetCurrentTable();
    if (table == nullptr)
    {
        Log(0, "Cannot TABLE_ROW element outside a TABLE element.");
        return false;
    }
    Layout::CTableRowOptions options;
    float share = 0.0f;
    int pixels = 0;
    if (ReadPercentAttribute(attributes, "height", share))
        options.heightPercent = share;
    else if (const char* height = attributes.GetValue("height"); height != nullptr && StartsWithInteger(height, pixels))
        options.height = pixels;
    table->AddRow(options);
    if (m_tables.empty())
    {
        if (Layout::ITableLayoutRow* row = table->GetCurrentRow())
            m_pSkinData->AddTableRow(row);
    }
    return true;
}

bool CSkinUIElementsHandler::EndTableRow()
{
    PopTextStyle();
    return true;
}

namespace
{

// The steps that the cells of light and native widgets share, once the
// cell exists.
template <class Cell>
bool SetUpWidgetCell(CSkinUIElementsHandler& handler, Cell& cell,
                     const Containers::IConstNamedAttributes& attributes, const Core::C2DSize& size, bool autoWidth,
                     bool autoHeight, bool useSize)
{
    cell.SetAutoWidth(autoWidth);
    cell.SetAutoHeight(autoHeight);
    if ((!autoWidth || !autoHeight) && useSize)
        cell.SetFixedSize(size);
    const bool read = handler.ReadGroupLayoutAttributes(cell, attributes);
    const bool added = handler.AddLayoutCell(&cell, attributes);
    if (!read || !added)
        return false;
    const char* id = GetElementId(attributes);
    if (id == nullptr)
        return true;
    Cell* owner = &cell;
    using Wrapper = TUIValueWrapper<Cell, bool>;
    return PublishProperty(handler, id, "visible",
                           CPropertyDescription{kBooleanType, nullptr, 0.0f, 1.0f, cell.IsShown() ? 1.0f : 0.0f,
                                                "Hide;Show"},
                           [owner]
                           {
                               return std::make_unique<Wrapper>(owner, &Cell::IsShown, &Cell::SetShown, nullptr,
                                                                nullptr, nullptr, nullptr, nullptr);
                           });
}

} // namespace

GUI::CLightWidgetLayoutCell* CSkinUIElementsHandler::CreateLightWidgetCell(GUI::ILightWidget& widget,
                                                                           const IConstNamedAttributes& attributes,
                                                                           const Core::C2DSize& size,
                                                                           bool autoWidth, bool autoHeight,
                                                                           bool useSize)
{
    const CCellSpacing spacing = ReadCellSpacing(attributes);
    auto* cell = new GUI::CLightWidgetLayoutCell(widget, spacing.hMargin, spacing.vMargin, spacing.spacing,
                                                 ReadLayoutType(attributes));
    return SetUpWidgetCell(*this, *cell, attributes, size, autoWidth, autoHeight, useSize) ? cell : nullptr;
}

GUI::CWidgetLayoutCell* CSkinUIElementsHandler::CreateNativeWidgetCell(GUI::IWidget& widget,
                                                                       const IConstNamedAttributes& attributes,
                                                                       const Core::C2DSize& size, bool autoWidth,
                                                                       bool autoHeight, bool useSize)
{
    const CCellSpacing spacing = ReadCellSpacing(attributes);
    auto* cell = new GUI::CWidgetLayoutCell(widget, spacing.hMargin, spacing.vMargin, spacing.spacing,
                                            ReadLayoutType(attributes));
    return SetUpWidgetCell(*this, *cell, attributes, size, autoWidth, autoHeight, useSize) ? cell : nullptr;
}

} // namespace SkinEngine
} // namespace Zarvo
