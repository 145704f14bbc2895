/*
 * Builds glowing lines as quads in chunks of vertex arrays and turns the chunks into meshes on
 * child objects. AddLine, StartLine, AppendLine and EndLine all end in AddQuad, which fills the
 * current chunk and moves on to another when it is full; new quads reach the meshes only through
 * Apply. lastPoint_ and the last stored tangent carry over from one segment to the next, so an
 * append depends on what was drawn before it. LateUpdate draws waiting initial groups and writes
 * the settings into the material, and a shared pool hands out cleared renderers again.
 */
#include "frontend/ui/widgets/glow_line_renderer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/core/engine_local.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/system_info.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/core/yield_instructions.h"
#include "platform/engine/render/mesh_filter.h"

namespace frontend {

using namespace platform::engine;

namespace {

constexpr std::size_t kInitialCapacity = 256;
constexpr int32_t kEmptyMin = 1147483647;
constexpr int32_t kEmptyMax = -1147483648;

// The pool and the set of active renderers, per engine.
struct GlowLineShared {
  std::vector<Ref<GlowLineRenderer>> active;
  std::vector<Ref<GlowLineRenderer>> pool;
  uint64_t pooledNames = 0;
};

GlowLineShared& Shared() { return EngineLocal<GlowLineShared>::Get(); }

// Compares by pointer, so a renderer stays listed once however often it is enabled or returned.
void AddUnique(std::vector<Ref<GlowLineRenderer>>& list, const Ref<GlowLineRenderer>& r) {
  for (const auto& x : list) {
    if (x.get() == r.get()) return;
  }
  list.push_back(r);
}

void RemoveFrom(std::vector<Ref<GlowLineRenderer>>& list, const GlowLineRenderer* r) {
  std::erase_if(list, [r](const Ref<GlowLineRenderer>& x) { return x.get() == r; });
}

// v, v+1, v+2, v+2, v+1, v+3 for every quad of a full chunk.
const std::vector<int32_t>& QuadIndexTable() {
  // Built once, on first use, and shared: a chunk's indices are a prefix of this table. Quad 0
  // takes 0, 1, 2, 2, 1, 3 and quad 1 takes 4, 5, 6, 6, 5, 7.
  static const std::vector<int32_t> table = [] {
    std::vector<int32_t> t;
    t.reserve(GlowLineRenderer::kIndicesPerFullChunk);
    for (int32_t q = 0; q < GlowLineRenderer::kMaxQuadsPerChunk; ++q) {
      const int32_t v = 4 * q;
      t.insert(t.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
    return t;
  }();
  return table;
}

int32_t Truncate(float v) {
  // Points beyond the integer range clamp: the bounds only need to hold them.
  if (!(v == v)) return 0;
  // Converting a float outside the int32_t range is undefined, and 2147483520 is the largest float
  // below 2^31. Values inside the range lose their fraction, so 100.7 gives 100 and -3.9 gives -3;
  // the margin in FinalizeBounds makes up for it.
  if (v >= 2147483520.0f) return 2147483520;
  if (v <= -2147483520.0f) return -2147483520;
  return static_cast<int32_t>(v);
}

}  // namespace

void GlowLine::SetLifeTime(float lifeTime, float fadeTime) {
  // The argument order differs from the stored order: SetLifeTime(2.0f, 0.5f) called at 10 seconds
  // stores x = 10 (creation), y = 0.5 (fade) and z = 2 (life).
  SetLifeTime(Time::timeSinceLevelLoad(), lifeTime, fadeTime);
}

// ---- Chunk renderer -------------------------------------------------------------------------

Bounds GlowLineChunkRenderer::bounds() const {
  const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
  // Without a mesh the base class answers. Otherwise this is the mesh's own box, which UploadChunk
  // sets, taken to world space.
  if (!filter || !filter->sharedMesh()) return Renderer::bounds();
  return WorldBounds(filter->sharedMesh()->bounds());
}

bool GlowLineChunkRenderer::BuildDrawItem(DrawItem& item) const {
  const Ref<MeshFilter> filter = GetComponent<MeshFilter>();
  if (!filter || !filter->sharedMesh()) return false;
  const Mesh& mesh = *filter->sharedMesh();
  const auto& positions = mesh.vertices();
  const auto& tangents = mesh.tangents();
  const auto& colors = mesh.colors();
  const Ref<Transform> t = transform();
  item.kind = DrawKind::Mesh;
  item.vertices.reserve(positions.size());
  for (std::size_t i = 0; i < positions.size(); ++i) {
    Vector3 p = positions[i];
    if (i < tangents.size()) {
      const Vector4 tan = tangents[i];
      const float length = std::sqrt(tan.x * tan.x + tan.y * tan.y);
      // The stored vertices lie on the line's axis, and the width appears only here. For direction
      // (100, 0) and w = 4 the vertex moves up by 4, and its partner with w = -4 moves down by 4,
      // so the quad is 8 high. A direction with no x or y part leaves the vertex on the axis.
      if (length > 0.0f) p += Vector3(-tan.y / length, tan.x / length, 0.0f) * tan.w;
    }
    const Color32 c = i < colors.size() ? Color32(colors[i]) : Color32(255, 255, 255, 255);
    item.vertices.push_back({t->TransformPoint(p), c, Vector2()});
  }
  item.indices = mesh.triangles();
  return !item.indices.empty();
}

// ---- Construction and lifecycle --------------------------------------------------------------

GlowLineRenderer::GlowLineRenderer() {
  // Chunk 0 and its box have to exist before anything is drawn, because AddQuad and others index
  // chunks_ with currentChunk_ unchecked.
  AddChunk();
  chunkBounds_.emplace_back();
  ResetBounds();
}

void GlowLineRenderer::OnEnable() { Initialize(); }

void GlowLineRenderer::OnDisable() { Shutdown(); }

void GlowLineRenderer::LateUpdate() {
  // Picks up groups assigned after the renderer was initialized. Clearing them afterwards is what
  // makes each group draw once.
  if (!InitialGroups.empty()) {
    AddGroups();
    InitialGroups.clear();
  }
  EnsureCamera();
  UpdateMaterial();
}

void GlowLineRenderer::Initialize() {
  // CreateFromPool calls this directly as well as OnEnable, so the flag turns a repeated call into
  // a no-op until Shutdown.
  if (initialized_) return;
  initialized_ = true;
  canvasRenderer_ = GetComponent<CanvasRenderer>();
  if (canvasRenderer_) {
    twoComponentUVs_ = true;
    canvasRenderer_->SetMaterialCount(1);
  } else {
    // The choice made here decides both the UV layout in UploadChunk and the shader keyword in
    // UpdateMaterial, which have to agree.
    twoComponentUVs_ = SystemInfo::graphicsShaderLevel() < 30;
  }
  PropertyIds();
  AddUnique(Shared().active, Ref<GlowLineRenderer>(this));
  ResetBounds();
  SelectChunk(currentChunk_);
  if (!InitialGroups.empty()) {
    AddGroups();
    InitialGroups.clear();
  }
}

void GlowLineRenderer::Shutdown() {
  if (!initialized_) return;
  initialized_ = false;
  GlowLineShared& shared = Shared();
  RemoveFrom(shared.active, this);
  ClearAll();
  shared.pool.clear();
}

// ---- Chunks and bounds -----------------------------------------------------------------------

void GlowLineRenderer::AddChunk() {
  Chunk c;
  c.Reserve(kInitialCapacity);
  chunks_.push_back(std::move(c));
}

void GlowLineRenderer::ResetBounds() {
  boundsMin_.fill(kEmptyMin);
  boundsMax_.fill(kEmptyMax);
}

void GlowLineRenderer::SelectChunk(int32_t chunk) {
  currentChunk_ = chunk;
  const auto index = static_cast<std::size_t>(chunk);
  if (index >= chunkBounds_.size()) return;
  const Vector3 lo = chunkBounds_[index].min();
  const Vector3 hi = chunkBounds_[index].max();
  boundsMin_ = {Truncate(lo.x), Truncate(lo.y), Truncate(lo.z)};
  boundsMax_ = {Truncate(hi.x), Truncate(hi.y), Truncate(hi.z)};
}

void GlowLineRenderer::FinalizeBounds() {
  // The margin of 2 covers the fraction, less than 1, that Truncate drops: a point at 100.7 is
  // held as 100 and gives an upper limit of 102. MeshScale stretches the size of the box but not
  // its centre.
  const Vector3 lo(static_cast<float>(boundsMin_[0]) - 2.0f,
                   static_cast<float>(boundsMin_[1]) - 2.0f,
                   static_cast<float>(boundsMin_[2]) - 2.0f);
  const Vector3 hi(static_cast<float>(boundsMax_[0]) + 2.0f,
                   static_cast<float>(boundsMax_[1]) + 2.0f,
                   static_cast<float>(boundsMax_[2]) + 2.0f);
  const Bounds box((lo + hi) * 0.5f, Vector3::Scale(hi - lo, MeshScale));
  const auto index = static_cast<std::size_t>(currentChunk_);
  // The index is at most one past the stored boxes, since MakeRoomForQuad finalizes a chunk before
  // it moves to the next; one push_back is therefore enough.
  if (index < chunkBounds_.size()) {
    chunkBounds_[index] = box;
  } else {
    chunkBounds_.push_back(box);
  }
}

void GlowLineRenderer::MakeRoomForQuad() {
  // Tested by equality: vertices arrive four at a time, so kMaxVerticesPerChunk has to be a
  // multiple of four, or a chunk would never count as full. The switch waits for the next quad, so
  // a chunk that has just been filled stays current.
  if (chunks_[static_cast<std::size_t>(currentChunk_)].positions.size() !=
      static_cast<std::size_t>(kMaxVerticesPerChunk)) {
    return;
  }
  // Stores the full chunk's box while currentChunk_ still points at it; the limits are then free
  // for the next chunk.
  FinalizeBounds();
  ResetBounds();
  if (static_cast<std::size_t>(currentChunk_) + 1 == chunks_.size()) {
    AddChunk();
    currentChunk_ += 1;
  } else {
    // ClearAll empties chunks but keeps them in the list, so a later drawing reuses them before
    // any new one is added.
    SelectChunk(currentChunk_ + 1);
  }
}

int32_t GlowLineRenderer::VertexCount(int32_t chunk) const {
  if (chunk < 0 || static_cast<std::size_t>(chunk) >= chunks_.size()) return 0;
  return static_cast<int32_t>(chunks_[static_cast<std::size_t>(chunk)].positions.size());
}

std::span<const Vector3> GlowLineRenderer::Positions(int32_t chunk) const {
  if (chunk < 0 || static_cast<std::size_t>(chunk) >= chunks_.size()) return {};
  return chunks_[static_cast<std::size_t>(chunk)].positions;
}

std::span<const Vector4> GlowLineRenderer::Uv0(int32_t chunk) const {
  if (chunk < 0 || static_cast<std::size_t>(chunk) >= chunks_.size()) return {};
  return chunks_[static_cast<std::size_t>(chunk)].uv0;
}

std::span<const Vector4> GlowLineRenderer::Tangents(int32_t chunk) const {
  if (chunk < 0 || static_cast<std::size_t>(chunk) >= chunks_.size()) return {};
  return chunks_[static_cast<std::size_t>(chunk)].tangents;
}

// ---- Quads -----------------------------------------------------------------------------------

void GlowLineRenderer::AddQuad(GlowLine& line, Vector3 startDirection, Vector3 endDirection,
                               SegmentKind kind) {
  // Has to come before the reference below: it can change currentChunk_, and adding a chunk can
  // move the elements of chunks_.
  MakeRoomForQuad();
  Chunk& c = chunks_[static_cast<std::size_t>(currentChunk_)];
  lastPoint_ = line.End;
  const auto k = static_cast<int32_t>(kind);
  const float gw = line.GlowWidthMultiplier;
  const float gi = line.GlowIntensityMultiplier;
  const float r = line.Radius;
  // Each end point is stored twice. The first pair gets +r and the second -r in the tangent's w,
  // which is what later pushes the two copies apart to the line's sides.
  c.positions.insert(c.positions.end(), {line.Start, line.End, line.Start, line.End});
  // The kinds start at 2, so bit 0 is free to tell the two ends apart: a start cap gives 4 at its
  // start and 5 at its end. The y value tells the two sides apart.
  c.uv0.insert(c.uv0.end(), {Vector4(static_cast<float>(k | 0), 0.0f, gw, gi),
                             Vector4(static_cast<float>(k | 1), 0.0f, gw, gi),
                             Vector4(static_cast<float>(k | 0), 1.0f, gw, gi),
                             Vector4(static_cast<float>(k | 1), 1.0f, gw, gi)});
  c.tangents.insert(c.tangents.end(),
                    {Vector4(startDirection.x, startDirection.y, startDirection.z, r),
                     Vector4(endDirection.x, endDirection.y, endDirection.z, r),
                     Vector4(startDirection.x, startDirection.y, startDirection.z, -r),
                     Vector4(endDirection.x, endDirection.y, endDirection.z, -r)});
  c.colors.insert(c.colors.end(), 4, line.Color);
  // The normal and second UV channels carry no geometry here: they hold the velocity and the life
  // time values.
  c.normals.insert(c.normals.end(), 4, line.Velocity);
  c.uv1.insert(c.uv1.end(), 4, line.LifeTime);
  for (const Vector3 p : {line.Start, line.End}) {
    const std::array<int32_t, 3> v = {Truncate(p.x), Truncate(p.y), Truncate(p.z)};
    for (std::size_t i = 0; i < 3; ++i) {
      boundsMin_[i] = std::min(boundsMin_[i], v[i]);
      boundsMax_[i] = std::max(boundsMax_[i], v[i]);
    }
  }
}

Vector3 GlowLineRenderer::LastTangentDirection() const {
  const Chunk& c = chunks_[static_cast<std::size_t>(currentChunk_)];
  if (c.tangents.empty()) return Vector3::zero();
  // The last vertex of a quad carries its end direction, so this is the direction in which the
  // latest segment left off. Its w is the negated radius and is dropped.
  const Vector4 t = c.tangents.back();
  return {t.x, t.y, t.z};
}

void GlowLineRenderer::DrawStartCap(GlowLine& line) {
  if (line.Kind != SegmentKind::StartCap) return;
  const Vector3 start = line.Start;
  const Vector3 end = line.End;
  const float radius = line.Radius;
  const Vector3 d = end - start;
  const float r = radius * StartCapScale;
  // The cap lies outside the line, as long as it is wide. For a line from x = 0 to 100 with radius
  // 4 and scale 1 it runs from -8 to 0.
  line.Start = start - d.normalized() * (2.0f * r);
  line.End = start;
  line.Radius = r;
  AddQuad(line, d, d, SegmentKind::StartCap);
  line.Start = start;
  line.End = end;
  line.Radius = radius;
  // Back to Body, so that StartLine, which passes line.Kind on, draws the segment itself as a
  // body.
  line.Kind = SegmentKind::Body;
}

void GlowLineRenderer::DrawEndCap(GlowLine& line) {
  // Draws only if the caller asked for an end cap and there is a point to attach it to.
  if (line.Kind != SegmentKind::EndCap || !lastPoint_) return;
  const LineJoin join = line.JoinType;
  const float radius = line.Radius;
  const float r = radius * EndCapScale;
  const Vector3 n = LastTangentDirection().normalized();
  // Continues beyond the last point in the direction of the last segment: with that point at x =
  // 100 and r = 4 the cap ends at 108.
  line.Start = *lastPoint_ + n * (2.0f * r);
  line.Radius = r;
  // With no join the cap quad starts exactly at the last point; Simple would pull it back and
  // Round would add a join quad.
  line.JoinType = LineJoin::None;
  AppendPoint(line);
  line.JoinType = join;
  line.Radius = radius;
  line.Kind = SegmentKind::Body;
}

void GlowLineRenderer::AppendPoint(GlowLine& line) {
  // On entry Start is the new point. On return Start and End hold the points of the last quad
  // added, so the caller sets Start again before the next append, as AddGroups does. If there is
  // no last point, the segment has zero length.
  const Vector3 p = line.Start;
  const Vector3 q = lastPoint_.value_or(p);
  const Vector3 d = p - q;
  line.End = p;
  switch (line.JoinType) {
    case LineJoin::None:
      line.Start = q;
      AddQuad(line, d, d, line.Kind);
      break;
    case LineJoin::Simple:
      // Starts one radius early to overlap the previous segment. From 100 to 200 with radius 4 the
      // quad begins at 96.
      line.Start = q - d.normalized() * line.Radius;
      AddQuad(line, d, d, line.Kind);
      break;
    case LineJoin::Miter:
      line.Start = q;
      // The previous direction at the start and the new one at the end make the two segments share
      // their edge at the joint. It is read before AddQuad can switch to an empty chunk, where the
      // result would be zero.
      AddQuad(line, LastTangentDirection(), d, line.Kind);
      break;
    case LineJoin::Round: {
      const float intensity = line.GlowIntensityMultiplier;
      const Vector3 across(line.Radius, 0.0f, 0.0f);
      // The join is a square centred on the joint and aligned with the x axis: at x = 100 with
      // radius 4 it spans 96 to 104. Its glow intensity is set to 0 for this quad only.
      line.Start = q - across;
      line.End = q + across;
      line.GlowIntensityMultiplier = 0.0f;
      AddQuad(line, across * 2.0f, across * 2.0f, SegmentKind::RoundJoin);
      line.GlowIntensityMultiplier = intensity;
      line.Start = q;
      line.End = p;
      // The body comes after the join quad, so lastPoint_ and the last tangent describe the
      // segment and not the join.
      AddQuad(line, d, d, line.Kind);
      break;
    }
  }
}

void GlowLineRenderer::AddLine(GlowLine& line, bool startCap, bool endCap) {
  if (startCap) {
    line.Kind = SegmentKind::StartCap;
    DrawStartCap(line);
  }
  const Vector3 d = line.End - line.Start;
  AddQuad(line, d, d, SegmentKind::Body);
  if (endCap) {
    line.Kind = SegmentKind::EndCap;
    DrawEndCap(line);
  }
}

void GlowLineRenderer::StartLine(GlowLine& line) {
  // Adds a cap only when the caller has set Kind to StartCap.
  DrawStartCap(line);
  const Vector3 d = line.End - line.Start;
  AddQuad(line, d, d, line.Kind);
}

bool GlowLineRenderer::AppendLine(GlowLine& line) {
  const bool chunkHasVertices = !chunks_[static_cast<std::size_t>(currentChunk_)].positions.empty();
  // On a cleared renderer the first call only remembers its point, the second finds a point but no
  // vertices and draws a plain line, and from the third on segments are joined. The result is true
  // only for a joined segment.
  if (lastPoint_ && chunkHasVertices) {
    line.Kind = line.Kind | SegmentKind::Body;
    AppendPoint(line);
    return true;
  }
  if (lastPoint_) {
    line.End = line.Start;
    line.Start = *lastPoint_;
    AddLine(line, false, false);
    return false;
  }
  lastPoint_ = line.Start;
  return false;
}

bool GlowLineRenderer::EndLine(GlowLine& line) {
  if (!lastPoint_ || chunks_[static_cast<std::size_t>(currentChunk_)].positions.empty()) {
    return false;
  }
  const SegmentKind kind = line.Kind;
  // The final segment is drawn as a body first; the caller's Kind then comes back so that
  // DrawEndCap can see whether a cap is wanted.
  line.Kind = SegmentKind::Body;
  AppendPoint(line);
  line.Kind = kind;
  DrawEndCap(line);
  // Cleared only after DrawEndCap, which needs it. The next AppendLine then begins a new line
  // instead of connecting to this one.
  lastPoint_.reset();
  return true;
}

bool GlowLineRenderer::ChangePosition(int32_t quadIndex, Vector3 start, Vector3 end) {
  if (quadIndex < 0) return false;
  // Quads are counted through all chunks, with caps and round joins included; quad 3 starts at
  // vertex 12. The 64-bit product cannot overflow for a large index.
  const int64_t v = int64_t{4} * quadIndex;
  const int64_t c = v / kMaxVerticesPerChunk;
  if (c >= static_cast<int64_t>(chunks_.size())) return false;
  Chunk& chunk = chunks_[static_cast<std::size_t>(c)];
  const auto first = static_cast<std::size_t>(v - int64_t{kMaxVerticesPerChunk} * c);
  if (first + 3 >= chunk.positions.size()) return false;
  // The radius is kept from the stored tangent, so only the position and direction change. The
  // meshes get the new values at the next Apply.
  const float w = chunk.tangents[first].w;
  const Vector3 d = end - start;
  chunk.tangents[first] = Vector4(d.x, d.y, d.z, w);
  chunk.tangents[first + 1] = Vector4(d.x, d.y, d.z, w);
  chunk.tangents[first + 2] = Vector4(d.x, d.y, d.z, -w);
  chunk.tangents[first + 3] = Vector4(d.x, d.y, d.z, -w);
  chunk.positions[first] = start;
  chunk.positions[first + 1] = end;
  chunk.positions[first + 2] = start;
  chunk.positions[first + 3] = end;
  return true;
}

void GlowLineRenderer::SetCapacity(int32_t count) {
  // The count is in vertices and applies to each chunk. If one chunk holds more than that, the
  // call throws, with the chunks before it already reserved.
  const auto n = static_cast<std::size_t>(std::clamp(count, 0, kMaxVerticesPerChunk));
  for (Chunk& c : chunks_) {
    if (n < c.positions.size()) {
      throw std::invalid_argument("GlowLineRenderer::SetCapacity: " + std::to_string(n) +
                                  " is below the " + std::to_string(c.positions.size()) +
                                  " vertices a chunk holds");
    }
    c.Reserve(n);
  }
}

bool GlowLineRenderer::TryGetRemainingQuads(int32_t& count) const {
  const auto vertices =
      static_cast<int32_t>(chunks_[static_cast<std::size_t>(currentChunk_)].positions.size());
  // With 8 vertices stored, two quads are used up. A full chunk has remainder 0 and reports a
  // whole chunk's worth, since the next quad goes into another chunk.
  count = kMaxQuadsPerChunk - (vertices % kMaxVerticesPerChunk) / 4;
  return true;
}

// ---- Upload ----------------------------------------------------------------------------------

Ref<GlowLineChunkRenderer> GlowLineRenderer::CreateChild(const Ref<Mesh>& mesh) {
  // ClearAll finds these children by the name prefix, so the name has to keep it.
  Ref<GameObject> child = GameObject::Create(std::string(kChildPrefix));
  child->transform()->SetParent(transform(), false);
  if (UseWorldSpace) {
    child->transform()->SetPosition(Vector3::zero());
  } else {
    child->transform()->SetLocalPosition(Vector3::zero());
  }
  child->SetLayer(gameObject()->layer());
  child->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
  Ref<GlowLineChunkRenderer> r = child->AddComponent<GlowLineChunkRenderer>();
  r->SetSharedMaterial(Material);
  // Stays disabled until UploadChunk has filled the mesh, or until ShowMesh enables it.
  r->SetEnabled(false);
  renderers_.push_back(r);
  return r;
}

void GlowLineRenderer::UploadChunk(int32_t index) {
  const auto i = static_cast<std::size_t>(index);
  // meshes_ and renderers_ grow together, so one index serves both and chunks_ too. Apply uploads
  // in ascending order, which is why adding a single entry is enough.
  if (meshes_.size() < i + 1) {
    Ref<Mesh> mesh = Mesh::Create(std::string(kChildPrefix) + " " + std::to_string(i));
    mesh->MarkDynamic();
    CreateChild(mesh);
    meshes_.push_back(mesh);
  }
  const Ref<Mesh>& mesh = meshes_[i];
  if (!mesh)
    throw std::runtime_error("GlowLineRenderer: chunk mesh " + std::to_string(i) + " is gone");
  const Chunk& c = chunks_[i];
  mesh->Clear();
  mesh->SetVertices(c.positions);
  mesh->SetTangents(c.tangents);
  mesh->SetColors32(c.colors);
  mesh->SetNormals(c.normals);
  if (twoComponentUVs_) {
    // Splits the two four-part channels into four two-part ones: uv0 goes to channels 0 and 1, uv1
    // to channels 2 and 3.
    std::array<std::vector<Vector2>, 4> uvs;
    for (auto& u : uvs) u.reserve(c.uv0.size());
    for (std::size_t v = 0; v < c.uv0.size(); ++v) {
      uvs[0].emplace_back(c.uv0[v].x, c.uv0[v].y);
      uvs[1].emplace_back(c.uv0[v].z, c.uv0[v].w);
      uvs[2].emplace_back(c.uv1[v].x, c.uv1[v].y);
      uvs[3].emplace_back(c.uv1[v].z, c.uv1[v].w);
    }
    for (int32_t channel = 0; channel < 4; ++channel) {
      mesh->SetUVs(channel, uvs[static_cast<std::size_t>(channel)]);
    }
  } else {
    mesh->SetUVs(0, c.uv0);
    mesh->SetUVs(1, c.uv1);
  }
  // Six indices for every four vertices: 8 vertices need the first 12 entries of the table.
  const auto n = static_cast<std::size_t>(static_cast<double>(c.positions.size()) * 1.5);
  const std::vector<int32_t>& table = QuadIndexTable();
  if (n == table.size()) {
    mesh->SetTriangles(table, 0);
  } else {
    mesh->SetTriangles(
        std::vector<int32_t>(table.begin(), table.begin() + static_cast<std::ptrdiff_t>(n)), 0);
  }
  mesh->SetBounds(chunkBounds_[i]);
  if (i >= renderers_.size() || !renderers_[i]) {
    throw std::runtime_error("GlowLineRenderer: chunk renderer " + std::to_string(i) + " is gone");
  }
  const Ref<GlowLineChunkRenderer>& r = renderers_[i];
  r->SetEnabled(true);
  r->SetSharedMaterial(Material);
  r->SetSortingLayerName(SortLayerName);
  r->SetSortingOrder(SortOrderInLayer);
}

bool GlowLineRenderer::Apply() {
  try {
    // MakeRoomForQuad stores boxes only for chunks that are full, so the current chunk's box has
    // to be stored here before the upload reads it.
    FinalizeBounds();
    for (int32_t i = 0; i <= currentChunk_; ++i) UploadChunk(i);
    // The canvas renderer is given the first chunk's mesh only.
    if (canvasRenderer_) canvasRenderer_->SetMesh(FirstMesh());
    return true;
  } catch (const std::exception& e) {
    Debug::LogWarning(std::string("GlowLineRenderer: upload failed, lines cleared: ") + e.what());
    // A failed upload may have stopped between chunks, so everything is dropped rather than left
    // half updated; the caller learns of it from the false result.
    ClearAll();
    return false;
  }
}

void GlowLineRenderer::ClearAll() {
  for (const Ref<Mesh>& m : meshes_) {
    if (m) Object::Destroy(m);
  }
  for (const Ref<GlowLineChunkRenderer>& r : renderers_) {
    if (r) Object::Destroy(r);
  }
  for (Chunk& c : chunks_) c.Clear();
  for (Bounds& b : chunkBounds_) b = Bounds();
  ResetBounds();
  if (gameObject()) {
    const Ref<Transform> t = transform();
    // Goes from the last child to the first, so that removing one does not shift those still to be
    // visited. The loop above destroyed only the renderer components, not the objects that held
    // them.
    for (int32_t i = t->childCount() - 1; i >= 0; --i) {
      const Ref<Transform> child = t->GetChild(i);
      if (child && child->gameObject()->name().starts_with(kChildPrefix)) {
        Object::Destroy(child->gameObject());
      }
    }
  }
  meshes_.clear();
  renderers_.clear();
  lastPoint_.reset();
  SelectChunk(0);
}

void GlowLineRenderer::Reset() {
  ClearAll();
  InitialGroups.clear();
}

void GlowLineRenderer::ResetAll() {
  // Works on a copy, so the loop stays valid if a reset leads to a change in the shared list.
  const std::vector<Ref<GlowLineRenderer>> active = Shared().active;
  for (const Ref<GlowLineRenderer>& r : active) {
    if (r) r->Reset();
  }
}

Ref<Mesh> GlowLineRenderer::FirstMesh() const {
  return meshes_.empty() ? Ref<Mesh>() : meshes_.front();
}

void GlowLineRenderer::ShowMesh(const Ref<Mesh>& mesh) {
  if (!mesh) return;
  Reset();
  // From here the mesh belongs to this renderer: ClearAll destroys it, and a later Apply would
  // refill it from chunk 0.
  meshes_.push_back(mesh);
  CreateChild(mesh)->SetEnabled(true);
}

// ---- Initial groups --------------------------------------------------------------------------

void GlowLineRenderer::AddGroups() {
  GlowLine line;
  bool drew = false;
  for (const GlowLineGroup& group : InitialGroups) {
    // A group with a single point also draws nothing, as the loop below starts at the second one.
    if (!group.Points || group.Points->List.empty()) continue;
    const std::vector<Vector3>& points = group.Points->List;
    line.JoinType = group.JoinType;
    bool firstStep = true;
    // Four points in a continuous group with both caps become StartLine(0, 1), AppendLine(2) and
    // EndLine(3). Without Continuous they become AddLine(0, 1) and AddLine(2, 3), and an unpaired
    // last point is left out.
    for (std::size_t j = 1; j < points.size(); ++j) {
      line.Radius = group.LineRadius;
      line.Color = group.LineColor;
      line.GlowWidthMultiplier = group.GlowWidthMultiplier;
      line.GlowIntensityMultiplier = group.GlowIntensityMultiplier;
      drew = true;
      if (firstStep) {
        line.Start = points[j - 1] + group.Offset;
        line.End = points[j] + group.Offset;
        if (!group.Continuous) {
          AddLine(line, group.StartCap, group.EndCap);
          ++j;  // pairs: (0, 1), (2, 3), ...
          continue;
        }
        if (group.StartCap) {
          line.Kind = SegmentKind::StartCap;
          StartLine(line);
        } else {
          AddLine(line, false, false);
        }
        firstStep = false;
        continue;
      }
      line.Start = points[j] + group.Offset;
      if (group.EndCap && j + 1 == points.size()) {
        line.Kind = SegmentKind::EndCap;
        EndLine(line);
      } else {
        AppendLine(line);
      }
    }
  }
  // One upload for all groups together, and none when nothing was drawn.
  if (drew) Apply();
}

// ---- Material --------------------------------------------------------------------------------

const std::array<int32_t, 22>& GlowLineRenderer::PropertyIds() {
  static const std::array<int32_t, 22> ids = [] {
    std::array<int32_t, 22> a{};
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = Shader::PropertyToID(kPropertyNames[i]);
    return a;
  }();
  return ids;
}

void GlowLineRenderer::EnsureCamera() {
  // Fills in a camera only when none is set, and tries again every frame until one is found.
  if (Camera) return;
  Camera = Camera::main();
  if (!Camera) {
    const std::vector<Ref<platform::engine::Camera>> all = Camera::allCameras();
    if (!all.empty()) Camera = all.front();
  }
}

void GlowLineRenderer::UpdateMaterial() {
  if (!Material) {
    // The second test also catches a reference that tests false without being empty. Resetting it
    // here means the canvas renderer's material is cleared once and not in every frame.
    if (appliedMaterial_ || !appliedMaterial_.IsEmptyReference()) {
      appliedMaterial_ = nullptr;
      if (canvasRenderer_) canvasRenderer_->SetMaterial(nullptr, 0);
    }
    return;
  }
  if (Material.get() != appliedMaterial_.get()) {
    // The clone replaces Material and is recorded as applied, so the next frame finds the two
    // equal and does not clone again. Settings written below then go to the clone and not to the
    // shared original.
    if (CloneMaterial) Material = Material::Create(Material);
    appliedMaterial_ = Material;
    for (const Ref<GlowLineChunkRenderer>& r : renderers_) {
      if (r) r->SetSharedMaterial(Material);
    }
    if (canvasRenderer_) canvasRenderer_->SetMaterial(Material, 0);
    if (Camera && Camera->orthographic()) {
      Material->EnableKeyword(kOrthographicKeyword);
    } else {
      Material->DisableKeyword(kOrthographicKeyword);
    }
    if (canvasRenderer_ || twoComponentUVs_) {
      Material->EnableKeyword(kTwoComponentUvKeyword);
    } else {
      Material->DisableKeyword(kTwoComponentUvKeyword);
    }
  }
  const std::array<int32_t, 22>& id = PropertyIds();
  const std::array<const Ref<Texture>*, 8> textures = {
      &LineTexture, &LineTextureStartCap, &LineTextureEndCap, &LineTextureRoundJoin,
      &GlowTexture, &GlowTextureStartCap, &GlowTextureEndCap, &GlowTextureRoundJoin};
  // The ids follow the order of kPropertyNames: 0 to 7 textures, 8 to 13 and 16 to 20 floats, 14
  // and 15 colours, 21 the screen radius. A change to that list has to be matched here.
  for (std::size_t i = 0; i < textures.size(); ++i) Material->SetTexture(id[i], *textures[i]);
  const std::array<float, 6> first = {AnimationSpeed,     UVXScale,     UVYScale,
                                      GlowAnimationSpeed, GlowUVXScale, GlowUVYScale};
  for (std::size_t i = 0; i < first.size(); ++i) Material->SetFloat(id[8 + i], first[i]);
  Material->SetColor(id[14], Color(TintColor));
  Material->SetColor(id[15], Color(GlowColor));
  const std::array<float, 5> second = {GlowIntensityMultiplier, GlowWidthMultiplier,
                                       GlowLengthMultiplier, JitterMultiplier, Turbulence};
  for (std::size_t i = 0; i < second.size(); ++i) Material->SetFloat(id[16 + i], second[i]);
  if (ScreenRadiusMultiplier > 0.0f) {
    Material->EnableKeyword(kScreenRadiusKeyword);
    Material->SetFloat(id[21], ScreenRadiusMultiplier);
  } else {
    Material->DisableKeyword(kScreenRadiusKeyword);
  }
}

void GlowLineRenderer::RestoreDefaults() {
  // Only fields change here: the material follows at the next UpdateMaterial, and the cap scales
  // affect only caps drawn afterwards.
  UVXScale = 1.0f;
  UVYScale = 1.0f;
  GlowUVXScale = 1.0f;
  GlowUVYScale = 1.0f;
  StartCapScale = 1.0f;
  EndCapScale = 1.0f;
  GlowIntensityMultiplier = 0.4f;
  GlowWidthMultiplier = 1.0f;
  GlowLengthMultiplier = 1.0f;
  JitterMultiplier = 1.0f;
  Turbulence = 0.0f;
  TintColor = Color32(255, 255, 255, 255);
  GlowColor = Color32(0, 255, 255, 255);
  MeshScale = Vector3::one();
  CloneMaterial = true;
}

// ---- Pool ------------------------------------------------------------------------------------

void GlowLineRenderer::CopySettingsFrom(const GlowLineRenderer& o) {
  MeshScale = o.MeshScale;
  Camera = o.Camera;
  CloneMaterial = o.CloneMaterial;
  TintColor = o.TintColor;
  GlowColor = o.GlowColor;
  GlowLengthMultiplier = o.GlowLengthMultiplier;
  GlowIntensityMultiplier = o.GlowIntensityMultiplier;
  GlowWidthMultiplier = o.GlowWidthMultiplier;
  GlowTexture = o.GlowTexture;
  GlowTextureStartCap = o.GlowTextureStartCap;
  GlowTextureEndCap = o.GlowTextureEndCap;
  GlowTextureRoundJoin = o.GlowTextureRoundJoin;
  GlowUVXScale = o.GlowUVXScale;
  GlowUVYScale = o.GlowUVYScale;
  JitterMultiplier = o.JitterMultiplier;
  LineTexture = o.LineTexture;
  LineTextureStartCap = o.LineTextureStartCap;
  LineTextureEndCap = o.LineTextureEndCap;
  LineTextureRoundJoin = o.LineTextureRoundJoin;
  UVXScale = o.UVXScale;
  UVYScale = o.UVYScale;
  // Takes the template's own material for now; with CloneMaterial set, the UpdateMaterial call in
  // CreateFromPool swaps in a clone if this is not the material last applied.
  Material = o.Material;
  SortLayerName = o.SortLayerName;
  SortOrderInLayer = o.SortOrderInLayer;
  Turbulence = o.Turbulence;
}

Ref<GlowLineRenderer> GlowLineRenderer::CreateFromPool(
    const Ref<Component>& parent, const Ref<GlowLineRenderer>& templateRenderer) {
  if (!templateRenderer) {
    throw std::invalid_argument("GlowLineRenderer::CreateFromPool needs a template renderer");
  }
  GlowLineShared& shared = Shared();
  const Ref<Transform> parentTransform = parent ? parent->transform() : Ref<Transform>();
  Ref<GlowLineRenderer> r;
  // Pooled renderers can be destroyed while they wait, so dead references go first; otherwise
  // front() could hand one out.
  std::erase_if(shared.pool, [](const Ref<GlowLineRenderer>& x) { return !x; });
  if (!shared.pool.empty()) {
    r = shared.pool.front();
    shared.pool.erase(shared.pool.begin());
  } else {
    shared.pooledNames += 1;
    Ref<GameObject> go =
        GameObject::Create(std::string(kPooledPrefix) + std::to_string(shared.pooledNames));
    go->transform()->SetParent(parentTransform, false);
    go->transform()->SetLocalPosition(Vector3::zero());
    go->transform()->SetLocalRotation(Quaternion::identity());
    go->transform()->SetLocalScale(Vector3::one());
    r = go->AddComponent<GlowLineRenderer>();
    r->Initialize();
  }
  r->InitialGroups.clear();
  r->CopySettingsFrom(*templateRenderer);
  // The camera has to be known before UpdateMaterial, which picks the orthographic keyword from
  // it.
  r->EnsureCamera();
  r->UpdateMaterial();
  r->transform()->SetParent(parentTransform, false);
  return r;
}

void GlowLineRenderer::ReturnToPool(const Ref<GlowLineRenderer>& renderer) {
  if (!renderer) return;
  // Clears the lines but leaves the object enabled, since disabling it would run Shutdown, which
  // empties the pool. Returning a renderer twice adds it once, so two callers cannot be handed the
  // same entry.
  renderer->Reset();
  AddUnique(Shared().pool, renderer);
}

std::size_t GlowLineRenderer::PoolSize() { return Shared().pool.size(); }

void GlowLineRenderer::ReturnToPoolAfter(float seconds) { StartCoroutine(ReturnAfter(seconds)); }

IEnumerator GlowLineRenderer::ReturnAfter(float seconds) {
  co_await WaitForSeconds{seconds};
  ReturnToPool(Ref<GlowLineRenderer>(this));
}

void GlowLineRenderer::RequireCamera(std::string_view operation) const {
  if (!Camera) {
    // The operation's name goes into the message so that the log shows which call lacked a camera.
    throw std::logic_error("GlowLineRenderer::" + std::string(operation) + " needs a camera");
  }
}

}  // namespace frontend
