#pragma once
// Finding the level elements a test looks at: in a level, or in a level
// manager's current level (a board's, a screen's, a dialog's). Only living
// elements are found (not those flagged dead and waiting for the level
// pass to remove them); lists are in creation (id) order.
#include <functional>
#include <string>
#include <vector>

class BvElement;
class BvLevel;
class BvLevelElement;
class BvLevelManager;

namespace bv {
namespace test {

// The living elements of the level, in creation order; none for null.
std::vector<BvLevelElement*> LivingElements(const BvLevel* level);
std::vector<BvLevelElement*> LivingElements(const BvLevelManager* manager);

// Those for which keep answers true.
std::vector<BvLevelElement*> ElementsWhere(const BvLevel* level,
                                           const std::function<bool(const BvLevelElement&)>& keep);
std::vector<BvLevelElement*> ElementsWhere(const BvLevelManager* manager,
                                           const std::function<bool(const BvLevelElement&)>& keep);

// The element placed under this name (a level file's "btnok", an element
// the game names itself), or null.
BvLevelElement* FindByName(const BvLevel* level, const std::string& name);
BvLevelElement* FindByName(const BvLevelManager* manager, const std::string& name);

// The name of the picture an element shows: its source element's name
// ("storm", "P3", "guifont"), "" without source.
std::string PictureOf(const BvLevelElement& element);

// The elements showing the named picture.
std::vector<BvLevelElement*> FindByPicture(const BvLevel* level, const std::string& picture);
std::vector<BvLevelElement*> FindByPicture(const BvLevelManager* manager, const std::string& picture);

// The first element whose text is exactly text, or null.
BvLevelElement* FindByText(const BvLevel* level, const std::wstring& text);
BvLevelElement* FindByText(const BvLevelManager* manager, const std::wstring& text);

// The elements holder holds that show a text (children with a non-empty
// text), in creation order; none for null.
std::vector<BvLevelElement*> TextsHeldBy(const BvLevelElement* holder);

// The texts shown, in creation order; with a font, only those of that text
// element ("guifont").
std::vector<std::wstring> TextsIn(const BvLevel* level, const char* font = nullptr);
std::vector<std::wstring> TextsIn(const BvLevelManager* manager, const char* font = nullptr);

// A template of the manager's element list (an image, an animation, a
// font), or null.
BvElement* FindTemplate(const BvLevelManager* manager, const std::string& name);
template <class Element>
Element* FindTemplateAs(const BvLevelManager* manager, const std::string& name) {
  return dynamic_cast<Element*>(FindTemplate(manager, name));
}

}  // namespace test
}  // namespace bv
