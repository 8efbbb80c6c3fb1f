// The control's look: a middle line and two triangles on a 15 x 15 grid stretched over the
// client area.
#include "arrow/arrow_control.h"

namespace {

constexpr int kGridSize = 15;
constexpr POINT kMiddleLineFrom{0, 7};
constexpr POINT kMiddleLineTo{15, 7};
// The upper triangle, pointing up, then the lower one, pointing down.
constexpr POINT kTriangles[6] = {{7, 1}, {3, 5}, {11, 5}, {7, 13}, {3, 9}, {11, 9}};
constexpr int kTrianglePoints = 3;

void FillFace(HDC dc, const RECT& client) {
  const HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  if (face == 0) return;
  FillRect(dc, &client, face);
  DeleteObject(face);
}

void MapGridOntoClient(HDC dc, const RECT& client) {
  SetMapMode(dc, MM_ANISOTROPIC);
  SetViewportOrg(dc, client.left, client.top);
  SetViewportExt(dc, client.right - client.left, client.bottom - client.top);
  SetWindowOrg(dc, 0, 0);
  SetWindowExt(dc, kGridSize, kGridSize);
}

}  // namespace

void PaintArrowControl(HWND window) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  FillFace(dc, client);

  const HBRUSH ink = CreateSolidBrush(GetSysColor(COLOR_BTNTEXT));
  const HGDIOBJ keptBrush = SelectObject(dc, ink);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  MapGridOntoClient(dc, client);
  // Drawn before the pen below is chosen, so with the context's own pen.
  MoveTo(dc, kMiddleLineFrom.x, kMiddleLineFrom.y);
  LineTo(dc, kMiddleLineTo.x, kMiddleLineTo.y);

  const HPEN outline = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  const HGDIOBJ keptPen = SelectObject(dc, outline);
  Polygon(dc, &kTriangles[0], kTrianglePoints);
  Polygon(dc, &kTriangles[kTrianglePoints], kTrianglePoints);

  SelectObject(dc, keptBrush);
  SelectObject(dc, keptPen);
  DeleteObject(outline);
  DeleteObject(ink);
  EndPaint(window, &paint);
}
