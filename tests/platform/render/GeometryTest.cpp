/*
 * Checks that inverting a 4x4 transform gives the right matrix, and that one without a usable
 * inverse yields an empty optional. Transforms built from translation, rotation and scale are
 * inverted and compared entry by entry with a known inverse or the identity, within a tolerance.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

#include "platform/render/Geometry.h"

namespace fd {
namespace {

void ExpectNear(const Matrix4x4& a, const Matrix4x4& b, float tolerance) {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_NEAR(a.At(row, col), b.At(row, col), tolerance) << row << "," << col;
        }
    }
}

TEST(Matrix4x4Test, InverseOfKnownTransforms) {
    struct Case {
        const char* name;
        Matrix4x4 matrix;
        Matrix4x4 inverse;
    };
    const Case cases[] = {
        {"identity", Matrix4x4::Identity(), Matrix4x4::Identity()},
        {"translation", Matrix4x4::TRS({10, -20, 3}, Quaternion::Identity(), {1, 1, 1}),
         Matrix4x4::TRS({-10, 20, -3}, Quaternion::Identity(), {1, 1, 1})},
        {"scale", Matrix4x4::TRS({}, Quaternion::Identity(), {2, 4, 0.5f}),
         Matrix4x4::TRS({}, Quaternion::Identity(), {0.5f, 0.25f, 2})},
        {"quarter turn", Matrix4x4::TRS({}, Quaternion::Euler(0, 0, 90), {1, 1, 1}),
         Matrix4x4::TRS({}, Quaternion::Euler(0, 0, -90), {1, 1, 1})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto inv = c.matrix.Inverse();
        // Fatal, because dereferencing an empty optional is undefined; it ends the whole test, so
        // the cases after a failing one do not run.
        ASSERT_TRUE(inv.has_value());
        ExpectNear(*inv, c.inverse, 1e-6f);
    }
}

TEST(Matrix4x4Test, InverseUndoesAMovedRotatedScaledTransform) {
    const Matrix4x4 m =
        Matrix4x4::TRS({540, 960, 0}, Quaternion::Euler(0, 0, 30), {1.5f, 0.75f, 1});
    const auto inv = m.Inverse();
    ASSERT_TRUE(inv.has_value());
    ExpectNear(m * *inv, Matrix4x4::Identity(), 1e-5f);
    const Vec3 p{123.0f, -45.0f, 0.0f};
    const Vec3 back = inv->MultiplyPoint(m.MultiplyPoint(p));
    // The moved point has coordinates in the hundreds, where neighbouring floats can be 6e-5
    // apart, so the round trip gets a wider tolerance than the matrix entries.
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
}

TEST(Matrix4x4Test, SingularOrNonFiniteMatrixHasNoInverse) {
    // A y scale of 0 makes the determinant 1 * 0 * 1 = 0.
    const Matrix4x4 flat = Matrix4x4::TRS({5, 5, 0}, Quaternion::Identity(), {1, 0, 1});
    Matrix4x4 zero;
    for (float& v : zero.m) v = 0.0f;
    Matrix4x4 withNaN;
    withNaN.At(0, 3) = std::numeric_limits<float>::quiet_NaN();
    Matrix4x4 withInf;
    withInf.At(1, 1) = std::numeric_limits<float>::infinity();
    // The inverse of a tiny scale does not fit in a float.
    const Matrix4x4 tiny = Matrix4x4::TRS({}, Quaternion::Identity(), {1e-39f, 1, 1});
    // For tiny, 1 / 1e-39 is 1e39, above the largest float of about 3.4e38.
    for (const Matrix4x4& m : {flat, zero, withNaN, withInf, tiny}) {
        EXPECT_FALSE(m.Inverse().has_value());
    }
    // A small but representable scale still inverts.
    const auto small = Matrix4x4::TRS({}, Quaternion::Identity(), {1e-20f, 1, 1}).Inverse();
    ASSERT_TRUE(small.has_value());
    // Allows a few units in the last place, since a fixed tolerance means little at 1e20.
    EXPECT_FLOAT_EQ(small->At(0, 0), 1e20f);
}

}  // namespace
}  // namespace fd
