/*
 * Decides whether a typed name can be confirmed and keeps the dialog's text, OK state and error
 * message in step. The constructor feeds the starting name through SetText, and each later SetText
 * reruns the check against the given name and the taken list.
 */
#include "views/value_dialog_model.h"

#include "util/cp1251.h"
#include "util/lang.h"

namespace vondrel::views {

bool NameAccepted(const std::string& text, const std::string& given, const std::vector<std::string>& taken) {
  if (text.empty()) return false;
  // The exact given name passes before the taken list is looked at, so renaming to itself works
  // even when that name is also taken. For a given name of "Rent", the text "rent" does not pass
  // here.
  if (text == given) return true;
  const std::string lower = util::LowerCase(text);
  for (const std::string& t : taken)
    if (util::LowerCase(t) == lower) return false;
  return true;
}

ValueNameModel::ValueNameModel(std::string title, std::string label, std::string name, int32_t colour,
                               std::vector<std::string> taken)
    : title_(std::move(title)),
      label_(label.empty() ? util::chooseText(RU("Название:"), "Name:") : std::move(label)),
      given_(name),
      taken_(std::move(taken)),
      colour_(colour),
      colourShown_(colour != kNoColour) {
  SetText(name);
}

void ValueNameModel::SetText(const std::string& text) {
  text_ = text;
  okEnabled_ = NameAccepted(text_, given_, taken_);
  if (okEnabled_ || text_.empty())
    error_.clear();
  else
    error_ = util::chooseText(RU("Такое название уже существует!"), "Already exists!");
}

}  // namespace vondrel::views
