// Viewport recording, default handle picking and dragging, the SVG picture.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "plugin_env.h"
#include "test_folder.h"
#include "test_plugins.h"

namespace {
using namespace testplugins;

// The test object sits at (5,0,0) with every axis scaled by 2, so a local point p lands at (5 +
// 2*px, 2*py, 2*pz) in the world.
class ViewportTest : public qivtest::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    op = Add(kObjectA);
    op->SetMg(Matrix(Vector(5, 0, 0), Vector(2, 0, 0), Vector(0, 2, 0), Vector(0, 0, 2)));
  }
  // Handle 1's position in object space, read from the object's container.
  Vector Point() const { return op->GetDataInstance()->GetVector(TEST_POINT); }
  BaseObject* op = nullptr;
  hostlayer::Viewport vp;
};

TEST_F(ViewportTest, RecordsEveryCallWithTheMatrixInForce) {
  vp.DrawObject(op);
  // There is one result per pass drawn: the object pass is skipped and the handle pass draws.
  ASSERT_EQ(vp.Results().size(), 2u);
  EXPECT_EQ(vp.Results()[0].pass, DRAWPASS_OBJECT);
  EXPECT_EQ(vp.Results()[0].result, DRAWRESULT_SKIP);
  EXPECT_EQ(vp.Results()[1].result, DRAWRESULT_OK);

  const auto& calls = vp.Calls();
  // All four calls come from the handle pass.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].kind, hostlayer::DrawCall::SetMatrix);
  EXPECT_EQ(calls[0].matrix, op->GetMg());
  EXPECT_EQ(calls[1].kind, hostlayer::DrawCall::SetPen);
  EXPECT_EQ(calls[1].a, Vector(1, 0.5, 0));
  EXPECT_EQ(calls[2].kind, hostlayer::DrawCall::Line);
  EXPECT_EQ(calls[2].b, Vector(10, 20, 0));
  // Local (10,20,0) through the matrix gives (5 + 2*10, 2*20, 0) = (25,40,0).
  EXPECT_EQ(calls[2].worldB, Vector(25, 40, 0));
  EXPECT_EQ(calls[2].flags, NOCLIP_D);
  EXPECT_EQ(calls[2].pen, Vector(1, 0.5, 0));
  EXPECT_EQ(calls[3].kind, hostlayer::DrawCall::Handle);
  EXPECT_EQ(calls[3].handleType, DRAWHANDLE_BIG);
  EXPECT_EQ(calls[3].node, op->GetNodeId());
  EXPECT_EQ(calls[3].pass, DRAWPASS_HANDLES);
}

TEST_F(ViewportTest, PicksTheFirstValidHandleWithinRange) {
  Vector s = vp.WS(op->GetMg() * Point());
  // A point three pixels from handle 1's screen position picks it; at thirty pixels away nothing
  // is in range and -1 comes back.
  EXPECT_EQ(hostlayer::PickHandle(op, vp, static_cast<Int32>(s.x) + 3, static_cast<Int32>(s.y)), 1);
  Vector origin = vp.WS(op->GetMg().off);  // handle 0 is invalid: never picked
  EXPECT_EQ(hostlayer::PickHandle(op, vp, static_cast<Int32>(origin.x), static_cast<Int32>(origin.y)), -1);
  EXPECT_EQ(hostlayer::PickHandle(op, vp, static_cast<Int32>(s.x) + 30, static_cast<Int32>(s.y)), -1);
}

TEST_F(ViewportTest, DefaultDragMovesAFreeHandleInTheViewPlane) {
  hostlayer::EvaluateDocument(doc);
  auto* od = static_cast<ObjectData*>(op->GetNodeData());
  Vector target(45, 30, 0);  // world point in the handle's view plane (z 0)
  Vector mouse = vp.WS(target);
  EXPECT_TRUE(od->MoveHandle(op, nullptr, mouse, 1, QUALIFIER_0, &vp));
  // The target maps back through the matrix to ((45-5)/2, 30/2, 0) = (20,15,0).
  EXPECT_EQ(Point(), Vector(20, 15, 0));
  EXPECT_TRUE(op->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_FALSE(od->MoveHandle(op, nullptr, mouse, 0, QUALIFIER_0, &vp));  // invalid handle
}

TEST_F(ViewportTest, DragHandleToAWorldPoint) {
  hostlayer::EvaluateDocument(doc);
  EXPECT_TRUE(hostlayer::DragHandleTo(op, 1, Vector(7, 8, -6)));
  // (7,8,-6) in object space is ((7-5)/2, 8/2, -6/2) = (1,4,-3).
  EXPECT_EQ(Point(), Vector(1, 4, -3));
  EXPECT_TRUE(op->IsDirty(DIRTYFLAGS_DATA));
  EXPECT_FALSE(hostlayer::DragHandleTo(op, 0, Vector()));   // not a free handle
  EXPECT_FALSE(hostlayer::DragHandleTo(op, 99, Vector()));  // no such handle
  BaseObject* bare = hostlayer::AllocBareObject(kObjectA);
  // An object made by AllocBareObject is refused as well.
  EXPECT_FALSE(hostlayer::DragHandleTo(bare, 1, Vector()));
  BaseObject::Free(bare);
}

TEST_F(ViewportTest, WritesAnSvgPictureWithJointsAndNulls) {
  // Two joints, the knee placed under the hip at heights 100 and 50, plus a null are added next to
  // the test object.
  BaseObject* hip = Add(Ojoint);
  BaseObject* knee = Add(Ojoint, hip);
  hip->SetMg(Matrix(Vector(0, 100, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  knee->SetMg(Matrix(Vector(0, 50, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1)));
  Add(Onull);
  vp.DrawDocument(doc);
  namespace fs = std::filesystem;
  fs::path file = FreshTestFolder("qiv_viewport") / "picture.svg";
  std::string error;
  ASSERT_TRUE(hostlayer::WriteSvg(vp, doc, file.string(), &error)) << error;
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  std::string svg = text.str();
  // The file must start with the svg element.
  EXPECT_EQ(svg.rfind("<svg", 0), 0u);
  // The pen (1, 0.5, 0) times 255 gives 255, 127.5 and 0, with 127.5 written as 128.
  EXPECT_NE(svg.find("rgb(255,128,0)"), std::string::npos);  // the test object's pen
  EXPECT_NE(svg.find("front"), std::string::npos);
  EXPECT_NE(svg.find("side"), std::string::npos);
  EXPECT_NE(svg.find("</svg>"), std::string::npos);
  fs::remove_all(file.parent_path());
  // When the folder does not exist, WriteSvg returns false and explains why in error.
  EXPECT_FALSE(hostlayer::WriteSvg(vp, doc, "/nonexistent/dir/x.svg", &error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
