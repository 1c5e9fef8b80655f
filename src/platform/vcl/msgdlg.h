// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors
//
// The class library's message dialog.
#pragma once

#include <QString>

#include "forms.h"  // its answers are the form's modal results

namespace vcl {

enum class TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation };
enum TMsgDlgBtn : unsigned { mbOK = 1u << 0, mbCancel = 1u << 1 };

// The class library's message dialog: caption by type ("確認" for a
// confirmation), the type's icon, the text, and the buttons with their
// kinds' glyphs. Esc and the close command answer mrCancel.
int MessageDlg(const QString& text, TMsgDlgType type, unsigned buttons, int helpContext);

}  // namespace vcl
