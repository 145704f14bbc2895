/*
 * Builds, combines and inverts 4x4 transforms for column vectors. The factories fill in single
 * transforms, TRS chains three of them with operator*, and points or directions then go through
 * the Multiply methods. Formulas address elements as (row, column) through Get and Set, which hide
 * the column-first storage; indexing columns directly swaps the two.
 */
#include "platform/engine/core/matrix4x4.h"

#include <cmath>

namespace platform::engine {

Matrix4x4 Matrix4x4::identity() {
  Matrix4x4 m;
  for (int i = 0; i < 4; ++i) m.columns[i][i] = 1.0f;
  return m;
}

Matrix4x4 Matrix4x4::Translate(Vector3 v) {
  Matrix4x4 m = identity();
  m.Set(0, 3, v.x);
  m.Set(1, 3, v.y);
  m.Set(2, 3, v.z);
  return m;
}

Matrix4x4 Matrix4x4::Scale(Vector3 v) {
  Matrix4x4 m;
  m.Set(0, 0, v.x);
  m.Set(1, 1, v.y);
  m.Set(2, 2, v.z);
  m.Set(3, 3, 1.0f);
  return m;
}

Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
  // Doubling here puts the factor 2 of the quaternion formula into every product below, so xx
  // means 2 * q.x * q.x. The formula assumes a unit quaternion.
  const float x = q.x * 2.0f, y = q.y * 2.0f, z = q.z * 2.0f;
  const float xx = q.x * x, yy = q.y * y, zz = q.z * z;
  const float xy = q.x * y, xz = q.x * z, yz = q.y * z;
  const float wx = q.w * x, wy = q.w * y, wz = q.w * z;
  Matrix4x4 m;
  m.Set(0, 0, 1.0f - (yy + zz));
  m.Set(1, 0, xy + wz);
  m.Set(2, 0, xz - wy);
  m.Set(0, 1, xy - wz);
  m.Set(1, 1, 1.0f - (xx + zz));
  m.Set(2, 1, yz + wx);
  m.Set(0, 2, xz + wy);
  m.Set(1, 2, yz - wx);
  m.Set(2, 2, 1.0f - (xx + yy));
  m.Set(3, 3, 1.0f);
  return m;
}

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
  // Reads from right to left: scale, then rotate, then translate. In another order the scale or
  // rotation would also act on the position.
  return Translate(position) * Rotate(rotation) * Scale(scale);
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear,
                           float zFar) {
  Matrix4x4 m = identity();
  // Each pair of bounds must differ, since their differences are the divisors. For x from -4 to 4
  // the factor is 0.25 and the offset 0, so 4 maps to 1.
  m.Set(0, 0, 2.0f / (right - left));
  m.Set(1, 1, 2.0f / (top - bottom));
  m.Set(2, 2, -2.0f / (zFar - zNear));
  m.Set(0, 3, -(right + left) / (right - left));
  m.Set(1, 3, -(top + bottom) / (top - bottom));
  m.Set(2, 3, -(zFar + zNear) / (zFar - zNear));
  return m;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  const Vector4 r = *this * Vector4(p.x, p.y, p.z, 1.0f);
  // With w = 0 there is no finite point to divide out, so the raw x, y and z are returned.
  if (r.w == 0.0f) return {r.x, r.y, r.z};
  return {r.x / r.w, r.y / r.w, r.z / r.w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
  return {Get(0, 0) * p.x + Get(0, 1) * p.y + Get(0, 2) * p.z + Get(0, 3),
          Get(1, 0) * p.x + Get(1, 1) * p.y + Get(1, 2) * p.z + Get(1, 3),
          Get(2, 0) * p.x + Get(2, 1) * p.y + Get(2, 2) * p.z + Get(2, 3)};
}

// Leaves out the fourth column, so translation does not move a direction, while rotation and scale
// still apply.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {Get(0, 0) * v.x + Get(0, 1) * v.y + Get(0, 2) * v.z,
          Get(1, 0) * v.x + Get(1, 1) * v.y + Get(1, 2) * v.z,
          Get(2, 0) * v.x + Get(2, 1) * v.y + Get(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 t;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) t.Set(c, r, Get(r, c));
  }
  return t;
}

float Matrix4x4::determinant() const {
  // Laplace expansion along the first row, with 3x3 minors.
  auto minor = [this](int skipRow, int skipCol) {
    float m[3][3];
    for (int r = 0, i = 0; r < 4; ++r) {
      if (r == skipRow) continue;
      for (int c = 0, j = 0; c < 4; ++c) {
        if (c == skipCol) continue;
        // j advances only on kept columns and i only on kept rows, which packs the remaining
        // elements into a 3x3 block.
        m[i][j++] = Get(r, c);
      }
      ++i;
    }
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
  };
  float det = 0.0f;
  for (int c = 0; c < 4; ++c) det += ((c % 2 == 0) ? 1.0f : -1.0f) * Get(0, c) * minor(0, c);
  return det;
}

Matrix4x4 Matrix4x4::inverse() const {
  // Gauss-Jordan elimination with partial pivoting, in double precision.
  double a[4][8];
  // Each row holds the matrix on the left and the identity on the right. Row operations that
  // reduce the left half to the identity turn the right half into the inverse.
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      a[r][c] = Get(r, c);
      a[r][c + 4] = r == c ? 1.0 : 0.0;
    }
  }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    // Taking the largest remaining entry of the column avoids dividing by a tiny or zero pivot
    // while a better row exists, which limits rounding error.
    for (int r = col + 1; r < 4; ++r) {
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    }
    // The limit is absolute, not relative to the matrix's size: a uniform scale of 1e-13 also
    // gives zero().
    if (std::fabs(a[pivot][col]) < 1e-12) return zero();
    if (pivot != col) {
      for (int c = 0; c < 8; ++c) std::swap(a[pivot][c], a[col][c]);
    }
    // Saved first because the loop overwrites a[col][col] with 1 at c == col; the later columns
    // still need the old value.
    const double scale = a[col][col];
    for (int c = 0; c < 8; ++c) a[col][c] /= scale;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double f = a[r][col];
      if (f == 0.0) continue;
      for (int c = 0; c < 8; ++c) a[r][c] -= f * a[col][c];
    }
  }
  Matrix4x4 inv;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) inv.Set(r, c, static_cast<float>(a[r][c + 4]));
  }
  return inv;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  // The product applies b first and then a, so swapping the operands generally changes the result.
  Matrix4x4 m;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += a.Get(r, k) * b.Get(k, c);
      m.Set(r, c, sum);
    }
  }
  return m;
}

Vector4 operator*(const Matrix4x4& m, Vector4 v) {
  return {m.Get(0, 0) * v.x + m.Get(0, 1) * v.y + m.Get(0, 2) * v.z + m.Get(0, 3) * v.w,
          m.Get(1, 0) * v.x + m.Get(1, 1) * v.y + m.Get(1, 2) * v.z + m.Get(1, 3) * v.w,
          m.Get(2, 0) * v.x + m.Get(2, 1) * v.y + m.Get(2, 2) * v.z + m.Get(2, 3) * v.w,
          m.Get(3, 0) * v.x + m.Get(3, 1) * v.y + m.Get(3, 2) * v.z + m.Get(3, 3) * v.w};
}

}  // namespace platform::engine
