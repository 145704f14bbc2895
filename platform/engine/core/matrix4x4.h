#pragma once

// A 4x4 float matrix, column vectors (a point p maps to M * p), stored by column like the
// engine's: m[column][row] with fields named mRowColumn.
//
//   Matrix4x4 m = Matrix4x4::TRS(position, rotation, scale);
//   Vector3 world = m.MultiplyPoint3x4(local);
//   Matrix4x4 back = m.inverse();

#include <array>

#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/vector3.h"
#include "platform/engine/core/vector4.h"

namespace platform::engine {

struct Matrix4x4 {
  // Column-major: columns[c][r].
  std::array<std::array<float, 4>, 4> columns{};

  static Matrix4x4 identity();
  static Matrix4x4 zero() { return {}; }
  static Matrix4x4 Translate(Vector3 v);
  static Matrix4x4 Scale(Vector3 v);
  static Matrix4x4 Rotate(Quaternion q);
  static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
  // The engine's orthographic projection (clip z from -1 at near to 1 at far).
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  float Get(int row, int column) const { return columns[column][row]; }
  void Set(int row, int column, float value) { columns[column][row] = value; }
  Vector4 GetColumn(int c) const {
    return {columns[c][0], columns[c][1], columns[c][2], columns[c][3]};
  }
  Vector4 GetRow(int r) const {
    return {columns[0][r], columns[1][r], columns[2][r], columns[3][r]};
  }

  // A full projective transform (divides by w).
  Vector3 MultiplyPoint(Vector3 p) const;
  // Affine only (ignores the last row).
  Vector3 MultiplyPoint3x4(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 transpose() const;
  // The inverse; the zero matrix when the matrix is singular.
  Matrix4x4 inverse() const;
  float determinant() const;
  bool isIdentity() const { return *this == identity(); }

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend Vector4 operator*(const Matrix4x4& m, Vector4 v);
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) = default;
};

}  // namespace platform::engine
