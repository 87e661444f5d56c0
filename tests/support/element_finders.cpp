/*
 * Finds living level elements for tests by walking a level's id index and filtering it. Every list
 * query goes through ElementsWhere, which drops null entries and elements flagged m_bDead before
 * it asks the caller's predicate. Each manager overload first resolves the manager's current
 * level, so a null manager gives an empty list or null. Name lookups use the level's own name
 * search and apply the same dead check. Picture and text queries compare the source element's name
 * or the element's wide text.
 */
#include "support/element_finders.h"

#include "engine/level/element.h"
#include "engine/level/level.h"
#include "engine/level/level_element.h"
#include "engine/level/level_manager.h"
#include "engine/level/registries.h"

namespace bv {
namespace test {
namespace {

// A null manager maps to a null level, and every level overload below treats a null level as
// nothing found.
const BvLevel* CurrentLevel(const BvLevelManager* manager) {
  return manager ? manager->GetCurrentLevel() : nullptr;
}

}  // namespace

std::vector<BvLevelElement*> LivingElements(const BvLevel* level) {
  // This predicate keeps everything, so the dead filter in ElementsWhere is the only test applied.
  return ElementsWhere(level, [](const BvLevelElement&) { return true; });
}

std::vector<BvLevelElement*> LivingElements(const BvLevelManager* manager) {
  return LivingElements(CurrentLevel(manager));
}

std::vector<BvLevelElement*> ElementsWhere(const BvLevel* level,
                                           const std::function<bool(const BvLevelElement&)>& keep) {
  std::vector<BvLevelElement*> found;
  if (!level) return found;
  // Results follow the order of the level's id index.
  for (const auto& entry : level->GetIdIndex()) {
    auto* element = static_cast<BvLevelElement*>(entry.second);
    // Null entries and dead elements are dropped before keep runs, so a predicate never sees them.
    if (element && !element->m_bDead && keep(*element)) found.push_back(element);
  }
  return found;
}

std::vector<BvLevelElement*> ElementsWhere(const BvLevelManager* manager,
                                           const std::function<bool(const BvLevelElement&)>& keep) {
  return ElementsWhere(CurrentLevel(manager), keep);
}

BvLevelElement* FindByName(const BvLevel* level, const std::string& name) {
  if (!level) return nullptr;
  auto* element = static_cast<BvLevelElement*>(level->FindObjectByName(name));
  // An element flagged dead reads as not found, as it does in the list queries.
  return element && !element->m_bDead ? element : nullptr;
}

BvLevelElement* FindByName(const BvLevelManager* manager, const std::string& name) {
  return FindByName(CurrentLevel(manager), name);
}

std::string PictureOf(const BvLevelElement& element) {
  const BvElement* source = element.GetSourceElement();
  return source ? source->GetNameString() : std::string();
}

std::vector<BvLevelElement*> FindByPicture(const BvLevel* level, const std::string& picture) {
  return ElementsWhere(level, [&](const BvLevelElement& e) { return PictureOf(e) == picture; });
}

std::vector<BvLevelElement*> FindByPicture(const BvLevelManager* manager, const std::string& picture) {
  return FindByPicture(CurrentLevel(manager), picture);
}

BvLevelElement* FindByText(const BvLevel* level, const std::wstring& text) {
  const std::vector<BvLevelElement*> found =
      ElementsWhere(level, [&](const BvLevelElement& e) { return e.GetText() && text == e.GetText(); });
  // With several matches, the one first in the id index wins.
  return found.empty() ? nullptr : found.front();
}

BvLevelElement* FindByText(const BvLevelManager* manager, const std::wstring& text) {
  return FindByText(CurrentLevel(manager), text);
}

std::vector<std::wstring> TextsIn(const BvLevel* level, const char* font) {
  std::vector<std::wstring> texts;
  for (BvLevelElement* element : ElementsWhere(level, [&](const BvLevelElement& e) {
         // A null font keeps every text element. Otherwise the font is compared with the source
         // name, as PictureOf gives it.
         return e.GetText() && (!font || PictureOf(e) == font);
       }))
    texts.push_back(element->GetText());
  return texts;
}

std::vector<std::wstring> TextsIn(const BvLevelManager* manager, const char* font) {
  return TextsIn(CurrentLevel(manager), font);
}

BvElement* FindTemplate(const BvLevelManager* manager, const std::string& name) {
  if (!manager) return nullptr;
  // This searches the manager's element list, not a level, so no dead check applies here.
  return static_cast<BvElement*>(manager->GetElements()->FindObjectByName(name));
}

std::vector<BvLevelElement*> TextsHeldBy(const BvLevelElement* holder) {
  std::vector<BvLevelElement*> texts;
  if (!holder) return texts;
  // Only direct children count. A child whose text is null or empty is skipped.
  for (BvLevelElement* child : holder->GetChildren())
    if (child->GetText() && *child->GetText()) texts.push_back(child);
  return texts;
}

}  // namespace test
}  // namespace bv
