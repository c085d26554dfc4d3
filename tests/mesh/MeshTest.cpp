/*
 * Checks box and prism meshes for counts, bounds, uvs, winding, volume and closedness. Some cases
 * compare one mesh with hand-worked numbers, while another runs the same checks over every entry
 * of test::Shapes(). The last one breaks a closed box on purpose, to show that the open-edge count
 * reacts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TestShapes.h"
#include "platform/mesh/Mesh.h"

using namespace engine;

TEST(Mesh, BoxHasFlatFacesOfFourVertices) {
    const Mesh box = Mesh::Box({2.0f, 4.0f, 6.0f});
    EXPECT_EQ(box.VertexCount(), 24u);
    EXPECT_EQ(box.TriangleCount(), 12u);
    EXPECT_EQ(box.subMeshes.size(), 1u);
    EXPECT_EQ(box.cutFaceSubMesh, -1);
    EXPECT_EQ(box.bounds.center, Vector3::Zero());
    EXPECT_EQ(box.bounds.Size(), Vector3(2, 4, 6));
    for (const Vector2& uv : box.uvs) {
        EXPECT_TRUE((uv.x == 0 || uv.x == 1) && (uv.y == 0 || uv.y == 1));
    }
    // Three segments per side give 3 x 3 cells on each face: 6 faces x 9 cells x 2 triangles =
    // 108.
    EXPECT_EQ(Mesh::Box({1, 1, 1}, 3).TriangleCount(), 12u * 9u);
}

// Every shape: closed, outward wound (volume and each triangle's facing agree with its vertex normals),
// unit normals, the exact volume.
TEST(Mesh, ShapesAreClosedAndWoundOutward) {
    for (const test::Shape& shape : test::Shapes()) {
        SCOPED_TRACE(shape.name);
        const Mesh& m = shape.mesh;
        EXPECT_EQ(m.CountOpenEdges(1e-5f), 0u);
        EXPECT_NEAR(m.SignedVolume(), shape.volume, 1e-5f * shape.volume);
        // ASSERT rather than EXPECT: the loops below read normals with position indices, so a
        // shorter array would be read out of bounds.
        ASSERT_EQ(m.normals.size(), m.positions.size());
        ASSERT_EQ(m.uvs.size(), m.positions.size());
        for (const std::vector<uint32_t>& s : m.subMeshes) {
            for (size_t t = 0; t < s.size(); t += 3) {
                // Left unnormalised, since only the sign of its dot product with the normals is
                // tested.
                const Vector3 facing = Vector3::Cross(m.positions[s[t + 1]] - m.positions[s[t]],
                                                      m.positions[s[t + 2]] - m.positions[s[t]]);
                for (int k = 0; k < 3; ++k) {
                    EXPECT_NEAR(m.normals[s[t + k]].Magnitude(), 1.0f, 1e-5f);
                    EXPECT_GT(Vector3::Dot(facing, m.normals[s[t + k]]), 0.0f);
                }
            }
        }
    }
}

TEST(Mesh, PrismIsExtrudedAlongZAroundZero) {
    const Mesh l = Mesh::Prism(test::LOutline(), 0.5f);
    EXPECT_EQ(l.bounds.Min(), Vector3(0, 0, -0.25f));
    EXPECT_EQ(l.bounds.Max(), Vector3(2, 2, 0.25f));
    // A clockwise outline gives the same outward block.
    const std::vector<Vector2> outline = test::LOutline();
    const std::vector<Vector2> reversed(outline.rbegin(), outline.rend());
    const Mesh r = Mesh::Prism(reversed, 0.5f);
    // Area 3 times depth 0.5; inward winding would make the volume negative.
    EXPECT_NEAR(r.SignedVolume(), 1.5f, 1e-6f);
    EXPECT_EQ(r.CountOpenEdges(1e-5f), 0u);
}

TEST(Mesh, OpenEdgesAreCounted) {
    Mesh box = Mesh::Box({1, 1, 1});
    EXPECT_EQ(box.CountOpenEdges(1e-5f), 0u);
    box.subMeshes[0].resize(box.subMeshes[0].size() - 3);  // one face loses a triangle
    // The lost triangle's two outer edges and the face diagonal each lose their partner: 3 open
    // edges.
    EXPECT_EQ(box.CountOpenEdges(1e-5f), 3u);
    box.Clear();
    EXPECT_TRUE(box.IsEmpty());
    EXPECT_EQ(box.SignedVolume(), 0.0f);
}
