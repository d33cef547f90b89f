// The name dialog (TAddValueS) without widgets: EditValue asks for a name,
// with or without a colour, and refuses the names already taken; InputText
// is the same without the colour. The Qt dialog (app/common/value_dialogs.h) shows
// this model. Interface thread.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace vondrel::views {

constexpr int32_t kNoColour = -1;

class ValueNameModel {
 public:
  // An empty label becomes "Название:". A colour of kNoColour hides the swatch.
  ValueNameModel(std::string title, std::string label, std::string name, int32_t colour,
                 std::vector<std::string> taken);

  // Every change of the field.
  void SetText(const std::string& text);
  // The colour chooser's choice (the swatch was clicked).
  void SetColour(int32_t colour) { colour_ = colour; }

  const std::string& title() const { return title_; }
  const std::string& label() const { return label_; }
  const std::string& text() const { return text_; }
  int32_t colour() const { return colour_; }
  bool colourShown() const { return colourShown_; }
  bool okEnabled() const { return okEnabled_; }
  // "Такое название уже существует!" for a taken name, "" otherwise.
  const std::string& errorText() const { return error_; }

 private:
  std::string title_, label_, given_, text_, error_;
  std::vector<std::string> taken_;
  int32_t colour_;
  bool colourShown_;
  bool okEnabled_ = false;
};

// Whether the name dialog accepts `text`: not empty, and either exactly the
// given name or none of the taken names ignoring case.
bool NameAccepted(const std::string& text, const std::string& given, const std::vector<std::string>& taken);

}  // namespace vondrel::views
