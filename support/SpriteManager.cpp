/*
 * Sprites made from the same file name share one Image through a count kept for each name.
 * createSprite goes through shareImage, which loads the file on the first request and counts later
 * ones. removeSprite hands each of the sprite's images to releaseImage, which frees an image once
 * its count reaches zero. Live sprites sit in a list in creation order, and a hash map from sprite
 * address to list position lets removal and liveness checks work without scanning that list.
 */
#include "SpriteManager.h"

#include <iterator>

#include "support/FatalReport.h"
#include "support/Image.h"

SpriteManager::SpriteManager(const std::string& defaultImageName) : defaultImageName(defaultImageName) {}

// A sprite still live when the manager is destroyed ends the run with a fatal report naming the
// pictures involved; the manager never frees such sprites itself.
SpriteManager::~SpriteManager() { CHECK_MSG(sprites.size() == 0, describeLiveSprites()); }

// "2 sprites still loaded at shutdown: 'a.png' (1), 'b.png' (1)", pictures by name.
std::string SpriteManager::describeLiveSprites() const {
  std::map<std::string, int> byPicture;
  // Each sprite counts once, under the file name of the image it currently shows; the ordered map
  // merges equal names and lists them sorted.
  for (const Sprite* sprite : sprites) byPicture[sprite->images[size_t(sprite->currentImage)]->filename]++;
  std::string text = "SpriteManager::~SpriteManager : " + std::to_string(sprites.size()) +
                     (sprites.size() == 1 ? " sprite" : " sprites") + " still loaded at shutdown:";
  // Only the first entry gets no leading comma, and comparing keys against begin() finds it
  // because map keys are unique.
  for (const auto& entry : byPicture)
    text += (entry.first == byPicture.begin()->first ? " '" : ", '") + entry.first + "' (" +
            std::to_string(entry.second) + ")";
  return text;
}

Sprite* SpriteManager::createSprite(const char* filename, int hotSpotAlignment) {
  Image* image = shareImage(filename != nullptr ? filename : defaultImageName);
  Sprite* sprite = new Sprite({image}, hotSpotAlignment);
  sprites.push_back(sprite);
  // A std::list iterator stays valid while other elements are inserted or erased, so the stored
  // position can be used until this very sprite is removed.
  spritePlaces[sprite] = std::prev(sprites.end());
  return sprite;
}

Image* SpriteManager::shareImage(const std::string& filename) {
  auto found = loadedImages.find(filename);
  if (found != loadedImages.end()) {
    found->second.nbSpritesUsingThisImage++;
    return found->second.image;
  }
  Image* image = new Image(filename, false);
  loadedImages[filename] = LoadedImageInfo{1, image};
  return image;
}

void SpriteManager::removeSprite(Sprite* sprite) {
  auto place = spritePlaces.find(sprite);
  if (place == spritePlaces.end()) return;
  // The sprite leaves both containers before its images are released and it is deleted, so a
  // second call with the same pointer finds no place and returns at once.
  sprites.erase(place->second);
  spritePlaces.erase(place);
  for (Image* image : sprite->images) releaseImage(image);
  delete sprite;
}

// An image is filed under the name it was loaded from; one that no entry
// holds is not the manager's and is skipped.
void SpriteManager::releaseImage(Image* image) {
  auto entry = loadedImages.find(image->filename);
  // The stored pointer is compared as well, so an Image that only has the same filename as a
  // managed one cannot lower that entry's count.
  if (entry == loadedImages.end() || entry->second.image != image) return;
  LoadedImageInfo* lii = &entry->second;
  CHECK_MSG(lii->nbSpritesUsingThisImage > 0, "SpriteManager::removeSprite : the sprite has no image ?");
  // Example: two sprites of 'a.png' leave the count at 2. Releasing the first lowers it to 1 and
  // returns. Releasing the second lowers it to 0, deletes the Image and erases the entry, so a
  // later createSprite loads the file again.
  if (--lii->nbSpritesUsingThisImage > 0) return;
  delete lii->image;
  loadedImages.erase(entry);
}

// Only the address is looked up and nothing is dereferenced, so any pointer, even one already
// released, can be asked about.
bool SpriteManager::isLiveSprite(const void* handle) const { return spritePlaces.count(handle) != 0; }
