// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright (C) 2026 The Tovaki authors

#include "focus.h"

#include <QVariant>
#include <QWidget>
#include <algorithm>

#include "tabs.h"

namespace vcl {

namespace {

bool IsControl(const QWidget* w) { return w->focusPolicy() != Qt::NoFocus; }

// Visibility is judged relative to root, so the order can be worked out before root itself is on
// screen.
bool CanFocus(const QWidget* w, const QWidget* root) { return w->isEnabled() && (w == root || w->isVisibleTo(root)); }

void Collect(QWidget* container, const QWidget* root, QList<QWidget*>& out) {
  for (QWidget* child : TabOrderChildren(container)) {
    // Skipping a container here drops its whole subtree, so nothing on a hidden page is reached.
    if (!CanFocus(child, root)) continue;
    // A control is not searched further: the inner parts of a composite are never listed, and
    // ControlOf leads from them back to the listed widget.
    if (IsControl(child))
      out.append(child);
    else
      Collect(child, root, out);
  }
}

}  // namespace

QList<QWidget*> TabOrderChildren(const QWidget* parent) {
  QList<QWidget*> result;
  if (!parent) return result;
  // Pages need no "tabOrder", and hidden ones are returned too; Collect filters them out.
  if (auto* book = qobject_cast<const TNotebook*>(parent)) {
    for (int i = 0; i < book->count(); ++i) result.append(book->widget(i));
    return result;
  }
  QList<std::pair<int, QWidget*>> ordered;
  for (QObject* o : parent->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    const QVariant order = w->property("tabOrder");
    if (order.isValid()) ordered.append({order.toInt(), w});
  }
  // Equal numbers keep their creation order.
  std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& entry : ordered) result.append(entry.second);
  return result;
}

QList<QWidget*> FocusableControls(QWidget* container, const QWidget* root) {
  QList<QWidget*> out;
  if (container) Collect(container, root, out);
  return out;
}

bool IsTabStop(const QWidget* control) { return (control->focusPolicy() & Qt::TabFocus) != 0; }

QWidget* ControlOf(QWidget* w, const QWidget* root) {
  for (QWidget* p = w; p && p != root; p = p->parentWidget()) {
    if (p->isWindow()) break;
    // Both tests are needed: an inner text field may take the focus but has no number, while a
    // panel has a number but takes no focus.
    if (p->property("tabOrder").isValid() && IsControl(p)) return p;
  }
  return w;
}

QWidget* NextTabStop(QWidget* root, QWidget* current, bool forward) {
  const QList<QWidget*> all = FocusableControls(root, root);
  const int n = static_cast<int>(all.size());
  if (n == 0) return nullptr;
  int at = current ? static_cast<int>(all.indexOf(ControlOf(current, root))) : -1;
  // Start just outside the list, so the first step lands on an end: with n = 3, forward gives 0
  // and backward 2.
  if (at < 0) at = forward ? -1 : n;
  for (int step = 1; step <= n; ++step) {
    // Adding n keeps the index from going negative: back from 0 with n = 3, -1 % 3 is -1, which
    // becomes 2. Step n returns to the start, so a lone tab stop finds itself.
    const int i = ((forward ? at + step : at - step) % n + n) % n;
    if (IsTabStop(all[i])) return all[i];
  }
  return nullptr;
}

QWidget* NextSibling(QWidget* current, const QWidget* root, bool forward) {
  if (!current || !current->parentWidget()) return nullptr;
  QList<QWidget*> siblings;
  // The current widget stays in even if disabled or hidden, since its position is the starting
  // point.
  for (QWidget* w : TabOrderChildren(current->parentWidget()))
    if (IsControl(w) && (w == current || CanFocus(w, root))) siblings.append(w);
  const int n = static_cast<int>(siblings.size());
  const int at = static_cast<int>(siblings.indexOf(current));
  if (at < 0 || n < 2) return nullptr;
  return siblings[((forward ? at + 1 : at - 1) % n + n) % n];
}

QWidget* FirstControl(QWidget* container, const QWidget* root) {
  const QList<QWidget*> all = FocusableControls(container, root);
  for (QWidget* w : all)
    if (IsTabStop(w)) return w;
  return all.isEmpty() ? nullptr : all.first();
}

}  // namespace vcl
