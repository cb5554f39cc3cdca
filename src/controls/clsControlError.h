#pragma once
// The run-time error the control wrappers report when they are handed no
// control at all, as the standard error box shows it.
#include <QString>

inline constexpr long kErrNoObject = 91;
inline const QString kErrNoObjectText =
    QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。");
