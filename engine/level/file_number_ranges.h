#pragma once
// The ranges the numbers of scene and level files must keep. A number
// outside them (a huge value, clamped to the largest integer when read),
// or one that is not a number at all ("nan", "inf", "1e999": the number
// reading takes them as they are), would overflow the arithmetic that uses
// it or carry NaN into the physics and the drawing, so the entry holding it
// is left out with an "Alert", as a malformed file is.
namespace bv {

// Farthest a position, a shape's vertex, a radius or a sine motion's range
// may lie from the field's centre, in pixels (the field is 800 by 600;
// scenes place things a few hundred pixels out).
constexpr float kFieldReach = 100000.0f;
// Largest scale factor of a level element either way: its scale, its
// particles' size, and the sizes its grow and zoom behaviours aim at.
constexpr float kLargestScale = 1000.0f;
// Largest rotation of a level element either way, in degrees (ten turns).
constexpr float kLargestRotation = 3600.0f;
// Largest component of a particle emitter's direction either way (its
// particles move 10 pixels per 100 ms for each unit of its length: this
// many cross the field in a frame).
constexpr float kLargestDirection = 1000.0f;
// Longest particle lifetime or emitter delay either way, in milliseconds
// (an hour).
constexpr float kLongestParticleTime = 3600000.0f;
// Largest body density either way, in kilograms per square metre (the
// game's bodies have 1).
constexpr float kLargestDensity = 1000.0f;

// A source rectangle lies inside a picture the image check lets through
// (corner at or right of and below 0, sides not negative, far corner at
// most the longest picture side), counted without overflow.
bool IsSourceRectInRange(int x, int y, int width, int height);
// Both coordinates are finite and within kFieldReach of the centre.
bool IsPositionInRange(float x, float y);
// A radius is finite and 0 to kFieldReach.
bool IsRadiusInRange(float radius);
// Both factors are finite and at most kLargestScale either way.
bool IsScaleInRange(float x, float y);

// Whether every number of one file entry lay in its range, noted as the
// entry is read; the reader leaves out an entry with any that did not.
class EntryNumbers {
 public:
  // value, noting whether it is finite (every real a file gives must be).
  float Finite(float value);
  // value, noting whether it lies within reach of 0 either way (finite).
  float Within(float value, float reach);
  // Notes the answer of a range check of its own.
  void Note(bool inRange) { m_InRange = m_InRange && inRange; }
  bool InRange() const { return m_InRange; }

 private:
  bool m_InRange = true;
};

}  // namespace bv
