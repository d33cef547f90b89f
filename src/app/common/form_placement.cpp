/*
 * Converts between a Qt widget's geometry and core::FormState and sends that state through the
 * placement table's SetFSize and AddFSize. ApplyFSize builds the form's current state, replaces
 * its maximised flag with the one requested, lets SetFSize work out a placement against the size
 * of the form's screen, and applies the resulting rectangle. RecordFSize stores the form's present
 * state.
 */
#include "app/common/form_placement.h"

#include <QGuiApplication>
#include <QScreen>

namespace vondrel::app {

core::FormState FormStateOf(const QWidget& form, const std::string& name, bool resizable) {
  core::FormState st;
  st.name = name;
  st.maximized = form.isMaximized();
  // A maximised form records its normal (restored) geometry, so the saved rectangle is the one to
  // restore to, not the size of the whole screen.
  const QRect r = form.isMaximized() ? form.normalGeometry() : form.geometry();
  st.rect = {r.x(), r.y(), r.width(), r.height()};
  st.resizable = resizable;
  return st;
}

bool ApplyFSize(QWidget& form, const std::vector<store::TFSizes>& placements, const std::string& name,
                bool maximized, bool resizable) {
  QScreen* scr = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
  // The form's own screen is used, then the primary screen, and a fixed 1280 by 1024 size when
  // neither is known.
  const QSize size = scr ? scr->geometry().size() : QSize(1280, 1024);
  core::FormState st = FormStateOf(form, name, resizable);
  st.maximized = maximized;
  core::FormState out = core::SetFSize(placements, st, {size.width(), size.height()});
  form.setGeometry(out.rect.left, out.rect.top, out.rect.width, out.rect.height);
  // The geometry is set here, but showing the form maximised is left to the caller, guided by the
  // returned flag.
  return out.maximized;
}

void RecordFSize(const QWidget& form, std::vector<store::TFSizes>& placements, const std::string& name,
                 bool resizable) {
  core::AddFSize(placements, FormStateOf(form, name, resizable));
}

}  // namespace vondrel::app
