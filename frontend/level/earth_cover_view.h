#pragma once

// EarthCoverView: the earth over the level's underground, and the sound and spray of its
// removal. Each grid cell is four triangular quarters; a quarter is drawn, in an earth colour
// picked at random per quarter (kept while the level lasts, so a cell does not change colour as
// more of it opens), while its cover is above 0. The triangles are drawn by a hidden camera into
// a texture that a quad over the level shows. Every quarter the grid reports worn away is a
// reveal: at most once a frame the mesh is drawn again, the first reveal of the frame sprays
// earth towards its digging direction (the others with BurstChance), and, unless the level plays
// no sounds, a dig clip plays at a volume that falls as digs come close together (Loudness grows
// by LoudnessStep a digging frame and falls to LoudnessStep of itself each second).
//
//   EarthCoverView& earth = EarthCoverView::For(level);   // the view table's EarthViews
//   earth.showsCover = false;   // the level's terrain mesh draws the cover: only spray and sound
//
// One reveal subscription at a time (a new level's set-up replaces it). While the level restores
// (a resume runs its recording at once) the view follows silently: at the restore's first
// reveal it stops listening, and its next Update listens again and builds the mesh once.
// Main thread only.

#include <array>
#include <cstdint>
#include <vector>

#include "base/event.h"
#include "platform/engine/audio/audio_clip.h"
#include "platform/engine/audio/audio_source.h"
#include "platform/engine/core/color.h"
#include "platform/engine/core/game_object.h"
#include "platform/engine/core/mono_behaviour.h"
#include "platform/engine/core/ref.h"
#include "platform/engine/render/camera.h"
#include "platform/engine/render/material.h"
#include "platform/engine/render/mesh.h"
#include "platform/engine/render/mesh_filter.h"
#include "platform/engine/render/particle_system.h"
#include "platform/engine/render/texture.h"

namespace simulation {
class TerrainGrid;
}

namespace frontend {

class LevelScript;

class EarthCoverView final : public platform::engine::MonoBehaviour {
 public:
  ENGINE_COMPONENT(EarthCoverView);

  static constexpr const char* kQuadName = "EarthCoverQuad";
  static constexpr const char* kCameraName = "EarthCoverCamera";
  static constexpr int32_t kCaptureLayer = 9;
  static constexpr int32_t kQuadLayer = 10;
  static constexpr std::size_t kMaxPendingReveals = 4096;

  struct Reveal {
    int32_t x = 0;
    int32_t y = 0;
    // 1 top, 2 bottom, 3 left, 4 right: the quarter that opened.
    int32_t direction = 0;
  };

  // ---- Settings ----
  platform::engine::Ref<LevelScript> levelScript;
  std::array<platform::engine::Color32, 3> earthColours = {
      platform::engine::Color32(80, 51, 37, 255), platform::engine::Color32(115, 73, 53, 255),
      platform::engine::Color32(77, 37, 38, 255)};
  platform::engine::Ref<platform::engine::Material> triangleMaterial;
  platform::engine::Ref<platform::engine::Material> blitMaterial;
  platform::engine::Ref<platform::engine::Material> quadMaterial;
  float quadX = 0.5f;
  float quadYOffset = -0.5f;
  float burstChance = 0.5f;
  float darkening = 0.2f;
  // Found on the object when not set.
  platform::engine::Ref<platform::engine::ParticleSystem> particles;
  std::vector<platform::engine::Ref<platform::engine::AudioClip>> digClips;
  float loudnessStep = 0.03f;
  // Draw the cover (its quad); off where another view draws it (then no mesh is built and no
  // quarter colour kept, only the spray and the sound remain). Read by Setup.
  bool showsCover = true;

  float Loudness() const { return loudness_; }
  base::Event<> Rebuilt;

  static EarthCoverView& For(LevelScript& level);
  void Setup();
  // The quarters' triangles for the grid's cover now (drawn into the texture when it exists and
  // a renderer draws frames: headless, nothing is drawn); nothing while another view draws the
  // cover. A set-up leaves it to the frame's Update, so that a level resumed in its first frame
  // builds the mesh once, after the resume, not before it and again for its reveals.
  void BuildMesh();
  void OnReveal(const Reveal& reveal);

  const platform::engine::Ref<platform::engine::Mesh>& CoverMesh() const { return mesh_; }
  const std::vector<platform::engine::Ref<platform::engine::AudioSource>>& DigSources() const {
    return digSources_;
  }
  const platform::engine::Ref<platform::engine::GameObject>& Quad() const { return quad_; }
  const platform::engine::Ref<platform::engine::Camera>& CaptureCamera() const { return camera_; }
  const platform::engine::Ref<platform::engine::RenderTexture>& Display() const { return display_; }
  int32_t MeshBuilds() const { return meshBuilds_; }
  std::size_t PendingReveals() const { return pending_.size(); }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Subscribes to the grid's reveals (one subscription at a time).
  void Listen(simulation::TerrainGrid& grid);
  void Rebuild();
  void Burst();
  void DestroyMade();

  base::Subscription revealed_;
  std::vector<Reveal> pending_;
  std::vector<platform::engine::Color> palette_;
  std::vector<platform::engine::Color> quarterColours_;
  std::vector<platform::engine::Ref<platform::engine::AudioSource>> digSources_;
  platform::engine::Ref<platform::engine::MeshFilter> filter_;
  platform::engine::Ref<platform::engine::Mesh> mesh_;
  platform::engine::Ref<platform::engine::Mesh> quadMesh_;
  platform::engine::Ref<platform::engine::Mesh> particleMesh_;
  platform::engine::Ref<platform::engine::GameObject> quad_;
  platform::engine::Ref<platform::engine::Camera> camera_;
  platform::engine::Ref<platform::engine::RenderTexture> display_;
  std::vector<platform::engine::Vector3> vertices_;
  std::vector<platform::engine::Color> colours_;
  std::vector<int32_t> indices_;
  float loudness_ = 0.0f;
  int32_t meshBuilds_ = 0;
  bool meshStale_ = false;    // set up, or restored, since the last build
  bool listenAgain_ = false;  // left the grid's reveals while the level restored
  bool awake_ = false;
};

}  // namespace frontend
