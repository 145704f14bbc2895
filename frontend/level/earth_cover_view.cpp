/*
 * Shows the earth that still covers the level's grid and reacts when parts of it are dug away.
 * Setup subscribes to the grid, makes the quad, camera and textures if this view draws the cover,
 * and ends in Rebuild, which gives the quarters their colours. Reveals from the grid collect in
 * pending_; Update then rebuilds the mesh once for all of them, sprays particles, plays a dig
 * sound and empties the list. During a restore the view stops listening, and Update subscribes
 * again afterwards.
 */
#include "frontend/level/earth_cover_view.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "frontend/level/grid_math.h"
#include "frontend/level/level_script.h"
#include "frontend/level/level_views.h"
#include "frontend/level/spare_mesh_lists.h"
#include "frontend/util/layer_masks.h"
#include "platform/engine/core/engine.h"
#include "platform/engine/core/quaternion.h"
#include "platform/engine/core/random.h"
#include "platform/engine/core/time.h"
#include "platform/engine/core/transform.h"
#include "platform/engine/render/graphics.h"
#include "platform/engine/render/mesh_renderer.h"
#include "platform/engine/render/render_system.h"
#include "simulation/model/terrain_grid.h"

namespace frontend {

using platform::engine::Color;
using platform::engine::GameObject;
using platform::engine::Ref;
using platform::engine::Vector3;

namespace {
// A missing material is replaced by a newly made one with the default sprite shader, so the quad's
// renderer gets a material either way.
Ref<platform::engine::Material> OrDefault(const Ref<platform::engine::Material>& material) {
  return material ? material
                  : platform::engine::Material::Create(
                        platform::engine::Shader::Find("Sprites/Default"));
}
}  // namespace

EarthCoverView& EarthCoverView::For(LevelScript& level) {
  // The loop returns in its first pass: it yields the first view found, and falls through to
  // making one only when the level has none.
  for (const auto& view : level.GetComponentsInChildren<EarthCoverView>(true)) return *view;
  Ref<GameObject> object = GameObject::Create("EarthCover");
  object->transform()->SetParent(level.transform(), false);
  Ref<EarthCoverView> view = object->AddComponent<EarthCoverView>();
  view->levelScript = Ref<LevelScript>(&level);
  Ref<platform::engine::ParticleSystem> spray =
      object->AddComponent<platform::engine::ParticleSystem>();
  spray->main.playOnAwake = false;
  spray->main.loop = false;
  // Set by hand because the particle system is added after the view, so a lookup in Awake could
  // not have found it.
  view->particles = spray;
  for (const char* clip : {"earth_dig_1", "earth_dig_2", "earth_dig_3"}) {
    view->digClips.push_back(
        platform::engine::AudioClip::Create(std::string("Sounds/Views/") + clip, 0, 1, 44100));
  }
  return *view;
}

void EarthCoverView::Awake() {
  if (!particles) particles = GetComponent<platform::engine::ParticleSystem>();
  pending_.reserve(256);
  // A copy of the colours as they are at this moment; later changes to earthColours do not reach
  // the view.
  palette_.assign(earthColours.begin(), earthColours.end());
  awake_ = true;
}

void EarthCoverView::Setup() {
  // Before Awake the palette is still empty, and Rebuild would have no colours to pick from.
  if (!awake_) return;
  // The sound sources are made once and kept over later set-ups.
  if (digSources_.empty()) {
    for (const Ref<platform::engine::AudioClip>& clip : digClips) {
      if (!clip) continue;
      Ref<GameObject> child = GameObject::Create(clip->name());
      child->transform()->SetParent(transform(), false);
      Ref<platform::engine::AudioSource> source =
          child->AddComponent<platform::engine::AudioSource>();
      source->clip = clip;
      source->playOnAwake = false;
      source->loop = false;
      digSources_.push_back(source);
    }
  }
  // Done before the checks below, so that a set-up without a level does not leave the view
  // listening to an earlier grid.
  revealed_.Unsubscribe();
  listenAgain_ = false;
  pending_.clear();
  // Emptying the list makes Rebuild see it as too short for the new grid and fill it again.
  quarterColours_.clear();
  if (!levelScript || !levelScript->Query().HasLevel()) return;
  // The grid is the simulation's own: the view listens to it, one subscription at a time.
  simulation::TerrainGrid* grid = levelScript->Query().State().TerrainGrid.get();
  if (grid == nullptr) return;
  Listen(*grid);

  const float s = GridMath::GetScale();
  const float c = grid->CellSize().ToFloat();
  const float W = s * c * static_cast<float>(grid->Width());
  const float H = s * c * static_cast<float>(grid->Height());
  platform::engine::Camera* level = LevelViews::For(*levelScript).Camera();
  // The texture is as wide as the camera's picture, within 1 to 8192 pixels, and its height
  // follows the grid's shape: a grid of 100 by 50 at 1000 pixels wide gets a height of 500. A grid
  // without width, or a result that is not finite, gives 1.
  const int32_t w = std::clamp(level != nullptr ? level->pixelWidth() : 1, 1, 8192);
  const float wantedH = W > 0.0f ? std::ceil(H * static_cast<float>(w) / W) : 1.0f;
  const int32_t h =
      std::isfinite(wantedH) ? static_cast<int32_t>(std::clamp(wantedH, 1.0f, 8192.0f)) : 1;

  // Objects of an earlier set-up go first, since the references to them are overwritten below.
  DestroyMade();
  if (showsCover) {
    display_ = platform::engine::RenderTexture::Create(w, h, 0);
    quad_ = GameObject::Create(kQuadName);
    quad_->transform()->SetParent(transform(), false);
    quad_->transform()->SetLocalPosition(Vector3(quadX, -H / 2.0f + quadYOffset, 1.0f));
    quad_->SetLayer(kQuadLayer);
    quadMesh_ = platform::engine::Mesh::Create(kQuadName);
    // Corners run clockwise from the top left, and the texture coordinates below follow the same
    // order, with y = 1 at the top.
    quadMesh_->SetVertices({Vector3(-W / 2, H / 2, 0), Vector3(W / 2, H / 2, 0),
                            Vector3(W / 2, -H / 2, 0), Vector3(-W / 2, -H / 2, 0)});
    quadMesh_->SetUVs(0, std::vector<platform::engine::Vector2>{{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    quadMesh_->SetTriangles({0, 1, 3, 1, 2, 3});
    quad_->AddComponent<platform::engine::MeshFilter>()->SetSharedMesh(quadMesh_);
    Ref<platform::engine::MeshRenderer> renderer =
        quad_->AddComponent<platform::engine::MeshRenderer>();
    renderer->SetSharedMaterial(OrDefault(quadMaterial));
    renderer->material()->SetMainTexture(display_);

    Ref<GameObject> cameraObject = GameObject::Create(kCameraName);
    cameraObject->transform()->SetParent(transform(), false);
    // Rows grow downward from y = 0, so the grid's middle lies at -H / 2; half the height as
    // orthographic size then fits all rows.
    cameraObject->transform()->SetPosition(Vector3(0, -H / 2.0f, 0));
    camera_ = cameraObject->AddComponent<platform::engine::Camera>();
    // It renders on request only.
    camera_->SetEnabled(false);
    camera_->backgroundColor = Color(0, 0, 0, 0);
    camera_->SetTargetTexture(platform::engine::RenderTexture::Create(w, h, 0));
    camera_->SetOrthographicSize(H / 2.0f);
    // The camera sees nothing but the capture layer, the one BuildMesh draws the cover on.
    camera_->cullingMask = LayerMasks::FromLayers({kCaptureLayer});
  }
  particleMesh_ = platform::engine::Mesh::Create("EarthParticle");
  // The spray's shape is one left quarter of a cell: its centre and the two left corners.
  particleMesh_->SetVertices(
      {Vector3(0, 0, 0), Vector3(-c / 2, -c / 2, 0) * s, Vector3(-c / 2, c / 2, 0) * s});
  particleMesh_->SetTriangles({0, 1, 2});
  if (particles) particles->shape.mesh = particleMesh_;
  Rebuild();
}

void EarthCoverView::Listen(simulation::TerrainGrid& grid) {
  revealed_ = grid.AreaChanged.Subscribe(
      [this](simulation::EventSender, const simulation::GridAreaChangedEventArgs& e) {
        if (!gameObject()->activeInHierarchy()) return;
        if (levelScript && levelScript->IsRestoring) {
          // A restore's reveals make no spray and no sound, and the mesh is built after it: the
          // view stops listening until then, so that the grid wears without reporting each cell.
          revealed_.Unsubscribe();
          listenAgain_ = true;
          meshStale_ = true;
          return;
        }
        for (const simulation::GridCellRef& cell : e.Cells) {
          OnReveal({cell.Column, cell.Row, static_cast<int32_t>(cell.Quarter)});
        }
      });
}

// Prepares mesh, lists and colours; the triangles follow in BuildMesh, asked for by meshStale_.
// The grid is read without a null check, so a level with a grid is required, which Setup has made
// sure of.
void EarthCoverView::Rebuild() {
  if (!filter_) filter_ = GetComponent<platform::engine::MeshFilter>();
  if (!filter_) filter_ = gameObject()->AddComponent<platform::engine::MeshFilter>();
  if (!mesh_) {
    mesh_ = platform::engine::Mesh::Create("EarthCover");
    // A grid has more quarters than 16-bit indices reach.
    mesh_->SetIndexFormat(platform::engine::IndexFormat::UInt32);
    filter_->SetSharedMesh(mesh_);
  }
  const simulation::TerrainGrid* grid = levelScript->Query().State().TerrainGrid.get();
  const std::size_t cells =
      static_cast<std::size_t>(grid->Width()) * static_cast<std::size_t>(grid->Height());
  // Only a view that draws the cover builds its mesh from these lists.
  if (showsCover) {
    // Four quarters of three vertices each make 12 per cell, the most a fully covered grid needs.
    vertices_.reserve(cells * 12);
    colours_.reserve(cells * 12);
    indices_.reserve(cells * 12);
  }
  // The engine's generator, looked up once for the whole grid: the same draws as Random's.
  platform::engine::XorShift128& random = platform::engine::Engine::current().random();
  const auto kinds = static_cast<int32_t>(palette_.size());
  if (!showsCover) {
    // Nothing reads the quarters' colours where the cover is not drawn. The draws are taken all
    // the same, one a quarter as a drawn cover's, so that every colour drawn after them (the
    // other views', the spray's) comes out as it does beside a drawn cover.
    if (cells > 0) {
      if (kinds > 0) random.Discard(static_cast<uint64_t>(cells) * 4);
      Rebuilt.Raise();
    }
  } else {
    // A list without storage is first exchanged for a spare one, which saves allocating anew for
    // each level.
    if (quarterColours_.capacity() == 0) {
      quarterColours_ = SpareMeshLists::For(SpareMeshLists::Slot::EarthCover).TakeCellColours();
    }
    if (quarterColours_.size() < cells * 4) {
      quarterColours_.resize(cells * 4);
      for (Color& colour : quarterColours_) {
        colour = palette_[static_cast<std::size_t>(random.Range(0, kinds))];
      }
      Rebuilt.Raise();
    }
  }
  meshStale_ = true;
}

// Builds the whole mesh from the grid's present layers, not from the pending reveals, so it is
// right however many cells changed since the last build.
void EarthCoverView::BuildMesh() {
  // Where another view draws the cover, nothing would draw these triangles.
  if (!showsCover) return;
  if (!mesh_ || !levelScript || !levelScript->Query().HasLevel()) return;
  const simulation::TerrainGrid* grid = levelScript->Query().State().TerrainGrid.get();
  if (grid == nullptr) return;
  ++meshBuilds_;
  meshStale_ = false;
  vertices_.clear();
  colours_.clear();
  indices_.clear();
  const float s = GridMath::GetScale();
  const float d = grid->CellSize().ToFloat() / 2.0f * s;
  const auto& columns = grid->ColumnCentres();
  const auto& rows = grid->RowCentres();
  for (int32_t i = 0; i < grid->Height(); ++i) {
    for (int32_t j = 0; j < grid->Width(); ++j) {
      // Row centres are negated because rows count downward while world y points up.
      const Vector3 centre(columns[static_cast<std::size_t>(j)].ToFloat() * s,
                           -rows[static_cast<std::size_t>(i)].ToFloat() * s, 0.0f);
      // Index of the cell's first quarter colour, row by row. In a grid 10 wide, column 2 of row 3
      // starts at (3 x 10 + 2) x 4 = 128, and its right quarter uses 130.
      const std::size_t q = (static_cast<std::size_t>(i) * static_cast<std::size_t>(grid->Width()) +
                             static_cast<std::size_t>(j)) *
                            4;
      const auto quarter = [&](const simulation::GridLayer& layer, Vector3 a, Vector3 b,
                               std::size_t k) {
        // A quarter whose layer has worn down to zero gets no triangle, which leaves the hole in
        // the cover.
        if (layer(j, i) <= simulation::FixedQ16::Zero) return;
        const int32_t at = static_cast<int32_t>(vertices_.size());
        // Quarters share no vertices, because each one has a single colour of its own.
        vertices_.push_back(centre);
        vertices_.push_back(centre + a);
        vertices_.push_back(centre + b);
        const Color colour = q + k < quarterColours_.size() ? quarterColours_[q + k] : palette_[0];
        for (int n = 0; n < 3; ++n) {
          colours_.push_back(colour);
          indices_.push_back(at + n);
        }
      };
      quarter(grid->TopLayer(), Vector3(d, d, 0), Vector3(-d, d, 0), 0);
      quarter(grid->LeftLayer(), Vector3(-d, d, 0), Vector3(-d, -d, 0), 1);
      quarter(grid->RightLayer(), Vector3(d, d, 0), Vector3(d, -d, 0), 2);
      quarter(grid->BottomLayer(), Vector3(d, -d, 0), Vector3(-d, -d, 0), 3);
    }
  }
  // The old triangles are dropped first; otherwise they could point past the end of a shorter
  // vertex list.
  mesh_->SetTriangles(std::vector<int32_t>{});
  mesh_->SetVertices(vertices_);
  mesh_->SetColors(colours_);
  mesh_->SetTriangles(indices_);
  // The mesh is drawn into the camera's own texture and then copied through the blit material to
  // the one the quad shows. This is skipped when the renderer wants no frames.
  if (camera_ && display_ && platform::engine::RenderSystem::Get().renderer().WantsFrames()) {
    platform::engine::Graphics::DrawMesh(mesh_, Vector3::zero(),
                                         platform::engine::Quaternion::identity(), triangleMaterial,
                                         kCaptureLayer, camera_);
    camera_->Render();
    display_->DiscardContents();
    platform::engine::Graphics::Blit(camera_->targetTexture(), display_, blitMaterial);
  }
}

void EarthCoverView::OnReveal(const Reveal& reveal) {
  // A burst of reveals in one tick past this is drawn once anyway; the rest only add spray.
  if (pending_.size() < kMaxPendingReveals) pending_.push_back(reveal);
}

void EarthCoverView::Update() {
  const bool level = levelScript && levelScript->Query().HasLevel();
  if (level && listenAgain_ && !levelScript->IsRestoring) {
    listenAgain_ = false;
    if (simulation::TerrainGrid* grid = levelScript->Query().State().TerrainGrid.get()) {
      Listen(*grid);
    }
  }
  if (level && (meshStale_ || !pending_.empty())) BuildMesh();
  if (level && !pending_.empty()) {
    Burst();
    if (levelScript->CanPlaySounds() && !digSources_.empty()) {
      // A higher loudness_ means a quieter sound. With a step of 0.5, a first dig plays at 1 /
      // 1.5, about 0.67, and one right after it at about 0.5.
      loudness_ += loudnessStep;
      const auto pick = static_cast<std::size_t>(
          platform::engine::Random::Range(0, static_cast<int32_t>(digSources_.size())));
      const Ref<platform::engine::AudioSource>& source = digSources_[pick];
      // A source that is still playing is not restarted; this dig then stays silent but has still
      // raised loudness_.
      if (source && !source->isPlaying()) {
        source->volume = 1.0f / (loudness_ + 1.0f);
        source->Play();
      }
    }
  }
  // Emptied even without a level, so old reveals cannot carry over to a later frame.
  pending_.clear();
  // Scaled by frame time, so the fading does not depend on the frame rate: a step of 0.5 halves
  // loudness_ in one second.
  loudness_ *= std::pow(loudnessStep, platform::engine::Time::deltaTime());
}

void EarthCoverView::Burst() {
  if (!particles || levelScript->IsRestoring) return;
  for (std::size_t k = 0; k < pending_.size(); ++k) {
    // The first reveal gets a particle in any case, each further one with the probability
    // burstChance. At 0.25, nine reveals give about three particles.
    if (k > 0 && platform::engine::Random::value() > burstChance) continue;
    particles->main.startColor =
        Color::Lerp(palette_[static_cast<std::size_t>(
                        platform::engine::Random::Range(0, static_cast<int32_t>(palette_.size())))],
                    Color(0, 0, 0, 1), darkening);
    // The engine's particles are counts, without a place or turn of their own: each burst is one
    // particle of its colour.
    particles->Emit(1);
  }
}

// Removes what Setup makes anew each time. The earth mesh is left out because Rebuild keeps using
// it.
void EarthCoverView::DestroyMade() {
  if (quadMesh_) Object::Destroy(Ref<Object>(quadMesh_));
  if (quad_) Object::Destroy(Ref<Object>(quad_));
  if (display_) Object::Destroy(Ref<Object>(display_));
  if (camera_) {
    // The texture is reached only through the camera, so it has to go before the camera does.
    if (camera_->targetTexture()) Object::Destroy(Ref<Object>(camera_->targetTexture()));
    Object::Destroy(Ref<Object>(camera_->gameObject()));
  }
  if (particleMesh_) Object::Destroy(Ref<Object>(particleMesh_));
  // Cleared references make a second call harmless and let BuildMesh see that there is no camera
  // or display.
  quadMesh_ = nullptr;
  quad_ = nullptr;
  display_ = nullptr;
  camera_ = nullptr;
  particleMesh_ = nullptr;
}

void EarthCoverView::OnDestroy() {
  // The handler holds a pointer to this view, so it must not be called once the view is gone.
  revealed_.Unsubscribe();
  DestroyMade();
  if (mesh_) Object::Destroy(Ref<Object>(mesh_));
  // The colour list's storage is handed on for a later view to take in Rebuild.
  SpareMeshLists::For(SpareMeshLists::Slot::EarthCover).KeepCellColours(std::move(quarterColours_));
  quarterColours_.clear();
}

void BuildEarthViews(LevelScript& level) {
  EarthCoverView& view = EarthCoverView::For(level);
  // The level's terrain mesh draws the cover itself; the view sprays and sounds the digging.
  if (level.SurfaceMesh) view.showsCover = false;
  view.Setup();
}
// Nothing is torn down here: the view stays on the level, where For finds it again, and the next
// Setup replaces what it had made.
void ClearEarthViews(LevelScript&) {}

}  // namespace frontend
