#pragma once
// The sizes the control can allocate for, kept in one place: the setters refuse what lies
// beyond them, the document writer never meets such a state and the reader refuses a file
// that holds one, so whatever can be set can be saved and opened again.

#include <cstdint>

// A control shown whole paints into buffers of the page's pixel size at its zoom (its
// screen image and its off-screen buffer, four bytes a pixel each): a page that would need
// more pixels is refused.
inline constexpr int64_t kMaxBufferPixels = int64_t(1) << 26;

// A control shown through a view (TMyCAD::SetViewRect) keeps buffers of the view's size
// whatever the page: then each side of the page at its zoom only has to stay a size a
// window's widget can take (Qt's QWIDGETSIZE_MAX), which also keeps every device
// coordinate of a shape (kMaxCoordinate at any zoom the view offers) far inside an int.
inline constexpr int kMaxViewSidePixels = (1 << 24) - 1;

// Each side of the page.
inline constexpr uint32_t kMaxPageMillimetres = 100000;

// Pictures (image shapes, the background bitmap). Qt's image reader decodes at most 128 MB
// by default, at four bytes a pixel whatever the depth of the file: a larger picture could
// be set and saved but never decoded again, neither from a document nor for an undo copy.
inline constexpr int64_t kMaxPicturePixels = int64_t(1) << 25;

// Logical coordinates of shapes (points, connection points, label positions), either way
// from 0. At the largest zoom an export takes (1000) they stay well inside the integers of
// device pixels; a document holding one beyond is damaged.
inline constexpr float kMaxCoordinate = 1e6f;
