#pragma once
// Kinds of listed objects, as the main screen's kind combo box indexes them.
namespace ObjectKind {
inline constexpr int Table = 0;
inline constexpr int View = 1;
inline constexpr int Index = 2;
inline constexpr int Constraint = 3;
inline constexpr int Procedure = 4;
inline constexpr int Function = 5;
inline constexpr int Package = 6;
inline constexpr int PackageBody = 7;
inline constexpr int Trigger = 8;
}  // namespace ObjectKind
