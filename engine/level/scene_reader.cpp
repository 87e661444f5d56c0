// Scene files: the images, sprites and element templates of one screen.
// Sections are read in document order; references by name point backwards
// except particle sources, resolved after every "elements" section.
#include <cmath>
#include <string>

#include "engine/level/element.h"
#include "engine/level/file_number_ranges.h"
#include "engine/level/registries.h"
#include "engine/level/level_manager.h"
#include "engine/objects/xml_tree.h"
#include "engine/platform/message_box.h"
#include "engine/resources/image.h"
#include "engine/resources/sprite.h"
#include "engine/resources/texture_functions.h"

namespace {

// Colour key of an image entry without "colorkey": none.
constexpr int kNoColorKey = -1;

// The entry's own text, not an attribute, is read as an integer; "colorkey", "blitmode" and
// "animtype" are read this way.
int TextInt(const BvXmlNode* node) { return bv::ParseIntC(node->GetValue().c_str()); }
// "inf" and "nan" read as such, for the range checks to refuse.
float TextFloat(const BvXmlNode* node) { return bv::ParseFloatC(node->GetValue().c_str()); }

// Reports a number out of its range; the entry holding it is left out.
void ReportOutOfRange(const char* kind, const std::string& name) {
  bv::ShowMessageBox("Alert", std::string("LoadScene : Number out of range, ") + kind +
                                  " left out : " + name);
}

// The "shape" child of an image or anim entry, on top of what earlier
// "shape" children set. False when a vertex or radius is out of range.
bool ReadShape(const BvXmlNode* shape, BvElement* element) {
  // The shape type is compared ignoring case, unlike the element kind words. Any other type leaves
  // the element's shape as it was, and the function returns true.
  const std::string& type = shape->GetAttribute("type");
  if (bv::NameEqualsIgnoreCase(type.c_str(), "polygon")) {
    element->SetShapeType(kShapePolygon);
    // Vertices are appended in document order. If a later vertex fails the range check, the ones
    // before it are already added, but the caller then deletes the whole element.
    for (BvXmlNode* v = shape->GetFirstChild(); v; v = v->GetNextSibling()) {
      if (!v->IsNamed("vertex")) continue;
      const float x = v->GetAttributeFloat("x");
      const float y = v->GetAttributeFloat("y");
      if (!bv::IsPositionInRange(x, y)) return false;
      element->AddVertex(irr::core::vector2df(x, y));
    }
  } else if (bv::NameEqualsIgnoreCase(type.c_str(), "circle")) {
    element->SetShapeType(kShapeCircle);
    // Each radius in range is set in turn, so with several "radius" children the last one wins.
    for (BvXmlNode* r = shape->GetFirstChild(); r; r = r->GetNextSibling()) {
      if (!r->IsNamed("radius")) continue;
      const float radius = TextFloat(r);
      if (!bv::IsRadiusInRange(radius)) return false;
      element->SetRadius(radius);
    }
  }
  return true;
}

}  // namespace

// The scene is cleared before reading, so a file that cannot be read leaves an empty scene.
// Out-of-range entries are reported and left out, and the result is still true; false comes only
// from a null path or a missing or empty document.
bool BvLevelManager::LoadScene(const char* path) {
  if (!path) return false;
  ClearScene();
  std::unique_ptr<BvXmlDocument> owner;
  BvXmlDocument* document = ReadFile(path, false, owner);
  if (!document) {
    bv::ShowMessageBox("Alert", std::string("LoadScene : Empty or Not Found ") + path);
    return false;
  }
  // Unknown sections are skipped. Because sections run in document order, a sprite finds only
  // images from earlier "images" sections.
  for (BvXmlNode* section = document->GetFirstChild(); section;
       section = section->GetNextSibling()) {
    if (section->IsNamed("images"))
      LoadImages(section);
    else if (section->IsNamed("sprites"))
      LoadSprites(section);
    else if (section->IsNamed("elements"))
      LoadElements(section);
  }
  // Textures are loaded after every section is read, so the images from all "images" sections are
  // in the list by then.
  LoadImageTextures();
  return true;
}

void BvLevelManager::LoadImages(BvXmlNode* section) {
  for (BvXmlNode* entry = section->GetFirstChild(); entry; entry = entry->GetNextSibling()) {
    if (!entry->IsNamed("image")) continue;
    // A record of its own per entry: the list's copy takes this record's
    // identity, so a shared one would give every copy the same id.
    BvImage record(entry->GetAttribute("name").c_str());
    // An entry without "colorkey" keeps no key. With several "colorkey" or "filename" children,
    // the last one wins.
    record.SetColorKey(kNoColorKey);
    for (BvXmlNode* child = entry->GetFirstChild(); child; child = child->GetNextSibling()) {
      if (child->IsNamed("colorkey"))
        record.SetColorKey(TextInt(child));
      else if (child->IsNamed("filename"))
        record.SetFileName(child->GetValue().c_str());
    }
    m_Images->AddImageCopy(record);
  }
}

void BvLevelManager::LoadSprites(BvXmlNode* section) {
  for (BvXmlNode* entry = section->GetFirstChild(); entry; entry = entry->GetNextSibling()) {
    if (!entry->IsNamed("sprite")) continue;
    // The sprite is made before its children are checked, so it is deleted below when a rectangle
    // is out of range.
    BvSprite* sprite = new BvSprite(entry->GetAttribute("name").c_str());
    bool inRange = true;
    // Reading stops at the first out-of-range "sourcerect"; the children after it are never read.
    for (BvXmlNode* child = entry->GetFirstChild(); child && inRange;
         child = child->GetNextSibling()) {
      if (child->IsNamed("sourceimage")) {
        // A name not yet in the image list is passed over without a report, and the sprite is kept
        // without an image.
        if (CManagedObjectBase* image = m_Images->GetObjectByName(child->GetValue()))
          sprite->SetImage(static_cast<BvImage*>(image));
      } else if (child->IsNamed("sourcerect")) {
        const int x = child->GetAttributeInt("x");
        const int y = child->GetAttributeInt("y");
        const int width = child->GetAttributeInt("width");
        const int height = child->GetAttributeInt("height");
        inRange = bv::IsSourceRectInRange(x, y, width, height);
        // The rectangle is stored by its corners: x 10, y 20, width 32, height 16 gives (10,20) to
        // (42,36).
        if (inRange) sprite->SetSourceRect(x, y, x + width, y + height);
      }
    }
    if (!inRange) {
      ReportOutOfRange("sprite", sprite->GetNameString());
      delete sprite;
      continue;
    }
    m_Sprites->AddObject(sprite);
  }
}

void BvLevelManager::LoadElements(BvXmlNode* section) {
  for (BvXmlNode* entry = section->GetFirstChild(); entry; entry = entry->GetNextSibling()) {
    if (!entry->IsNamed("element")) continue;
    // Kind words are compared exactly, with case.
    const std::string& type = entry->GetAttribute("type");
    // Entries whose type is none of the three kinds are skipped without a report.
    if (type == "image")
      LoadImageElement(entry);
    else if (type == "anim")
      LoadAnimElement(entry);
    else if (type == "particle")
      LoadParticleElement(entry);
  }
  // This runs at the end of every "elements" section, over all elements listed so far. An emitter
  // whose source appears in a later section is resolved then, but it is reported once for each
  // section that ends before that.
  ResolveParticleSources();
}

void BvLevelManager::LoadImageElement(BvXmlNode* entry) {
  BvImageElement* element = new BvImageElement(entry->GetAttribute("name").c_str());
  bool inRange = true;
  for (BvXmlNode* child = entry->GetFirstChild(); child && inRange;
       child = child->GetNextSibling()) {
    if (child->IsNamed("sourcesprite")) {
      if (CManagedObjectBase* sprite = m_Sprites->GetObjectByName(child->GetValue()))
        element->SetSprite(static_cast<BvSprite*>(sprite));
    } else if (child->IsNamed("blitmode")) {
      // This raw number is later compared with kBlitAdditive when the element is drawn.
      element->SetBlitMode(TextInt(child));
    } else if (child->IsNamed("shape")) {
      // A false result ends the loop, and the element is then deleted.
      inRange = ReadShape(child, element);
    }
  }
  AddElementInRange(element, inRange);
}

void BvLevelManager::LoadAnimElement(BvXmlNode* entry) {
  BvAnimElement* element = new BvAnimElement(entry->GetAttribute("name").c_str());
  bool inRange = true;
  for (BvXmlNode* child = entry->GetFirstChild(); child && inRange;
       child = child->GetNextSibling()) {
    if (child->IsNamed("sprites")) {
      // Frames follow document order. An unknown sprite name is skipped, so the frames after it
      // move down one index.
      for (BvXmlNode* frame = child->GetFirstChild(); frame; frame = frame->GetNextSibling()) {
        if (!frame->IsNamed("sprite")) continue;
        if (CManagedObjectBase* sprite = m_Sprites->GetObjectByName(frame->GetValue()))
          element->AddFrame(static_cast<BvSprite*>(sprite));
      }
    } else if (child->IsNamed("animspeed")) {
      const float speed = TextFloat(child);
      // A speed that is not finite is still set, but the element is deleted right after the loop.
      inRange = std::isfinite(speed);
      element->SetAnimSpeed(speed);
    } else if (child->IsNamed("animtype")) {
      element->SetAnimType(TextInt(child));
    } else if (child->IsNamed("blitmode")) {
      element->SetBlitMode(TextInt(child));
    } else if (child->IsNamed("shape")) {
      inRange = ReadShape(child, element);
    }
  }
  AddElementInRange(element, inRange);
}

// The element is given to the list or deleted here, so callers must not touch it afterwards.
void BvLevelManager::AddElementInRange(BvElement* element, bool inRange) {
  if (inRange) {
    m_Elements->AddObject(element);
    return;
  }
  ReportOutOfRange("element", element->GetNameString());
  delete element;
}

void BvLevelManager::LoadParticleElement(BvXmlNode* entry) {
  BvParticleElement* element = new BvParticleElement(entry->GetAttribute("name").c_str());
  bv::EntryNumbers numbers;
  // The loop stops once any number fails its check, and that same verdict decides whether the
  // element is kept.
  for (BvXmlNode* child = entry->GetFirstChild(); child && numbers.InRange();
       child = child->GetNextSibling()) {
    if (child->IsNamed("sourceelement")) {
      // Only the name is stored here; the element it names is looked up in ResolveParticleSources.
      element->SetSourceElementName(child->GetValue().c_str());
    } else if (child->IsNamed("direction")) {
      element->SetDirection(numbers.Within(child->GetAttributeFloat("x"), bv::kLargestDirection),
                            numbers.Within(child->GetAttributeFloat("y"), bv::kLargestDirection));
    } else if (child->IsNamed("lifetime")) {
      element->SetLifetime(numbers.Within(TextFloat(child), bv::kLongestParticleTime));
    } else if (child->IsNamed("emitterdelay")) {
      element->SetEmitterDelay(numbers.Within(TextFloat(child), bv::kLongestParticleTime));
    } else if (child->IsNamed("particlesize")) {
      element->SetParticleSize(numbers.Within(TextFloat(child), bv::kLargestScale));
    }
  }
  AddElementInRange(element, numbers.InRange());
}

void BvLevelManager::ResolveParticleSources() {
  for (const auto& entry : m_Elements->GetIdIndex()) {
    BvElement* element = static_cast<BvElement*>(entry.second);
    if (element->GetType() != kElementParticle) continue;
    BvParticleElement* emitter = static_cast<BvParticleElement*>(element);
    const std::string name = emitter->GetSourceElementName();
    // An emitter without a "sourceelement" keeps no source and is not reported.
    if (name.empty()) continue;
    if (CManagedObjectBase* source = m_Elements->GetObjectByName(name))
      emitter->SetSourceElement(static_cast<BvElement*>(source));
    else
      bv::ShowMessageBox("Alert", "Could not find particle source element : " + name);
  }
}

void BvLevelManager::LoadImageTextures() {
  for (const auto& entry : m_Images->GetIdIndex()) {
    BvImage* image = static_cast<BvImage*>(entry.second);
    // NeedOf gives kWithScene when no need callback is set or render savings are off; in that case
    // every image loads here.
    const BvTextureNeed need = NeedOf(*image);
    // On-demand pictures load again when something draws them.
    if (need == BvTextureNeed::kWithScene)
      LoadImageTexture(*image);
    else
      image->SetTextureHeld(false);
  }
}

void BvLevelManager::LoadImageTexture(BvImage& image) {
  // The image is marked held before LoadTexture runs, whatever that call does.
  image.SetTextureHeld(true);
  LoadTexture(image.GetFileName(), image.GetName(), image.GetColorKey());
}

void BvLevelManager::ReloadFonts() {
  for (const auto& entry : m_Elements->GetIdIndex()) {
    BvElement* element = static_cast<BvElement*>(entry.second);
    if (element->GetType() != kElementText) continue;
    BvTextElement* text = static_cast<BvTextElement*>(element);
    // Each text element gets back the font image it already has, so the work done by SetFontImage
    // runs again. Text elements without a font image are skipped.
    if (text->GetFontImage()) text->SetFontImage(text->GetFontImage());
  }
}
