#pragma once

namespace Zarvo
{
namespace Audio
{
namespace DSP
{

// The copyright notice of the product descriptions of the DSP objects.
constexpr char kCopyrightNotice[] = "Copyright (c) Ostrel Audio";

} // namespace DSP
} // namespace Audio
} // namespace Zarvo
