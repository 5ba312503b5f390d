// The ship game's scene with the game's real assets: what construction builds, the play of fixed 1/60 s
// steps with keyboard state set by the test (timers, rings, puffs, catching, score text, steering, soft
// walls, roll, camera distance, Escape), a player-like run that steers toward the rings, and drawing into
// the low-resolution frame buffer in the real window.

#include "audio/OpenAL_Sound.h"
#include "audio/OpenAL_SoundStream.h"
#include "audio/OpenAL_Source.h"
#include "content/AssetAudio.h"
#include "content/AssetMesh.h"
#include "content/AssetTexture.h"
#include "content/Scenario.h"
#include "core/Keyboard.h"
#include "core/Step.h"
#include "core/Tessary.h"
#include "core/Timeout.h"
#include "core/Transform.h"
#include "game/MY_Game.h"
#include "game/MY_Scene.h"
#include "physics/BulletMeshEntity.h"
#include "physics/BulletWorld.h"
#include "render/ComponentShaderBase.h"
#include "render/ComponentShaderText.h"
#include "render/MatrixStack.h"
#include "render/PerspectiveCamera.h"
#include "render/RenderOptions.h"
#include "render/RenderSurface.h"
#include "render/Shader.h"
#include "render/StandardFrameBuffer.h"
#include "render/Texture.h"
#include "render/TriMesh.h"
#include "support/DrawSupport.h"
#include "support/GameEngine.h"
#include "support/InputState.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/TextLabel.h"

#include <AL/al.h>
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

const bool engineInstalled = GameEngine::install();

using Texts = std::vector<std::string>;

// The scene as the program makes it: the real scenario current and loaded, the game object built.
class SceneTest : public ::testing::Test {
protected:
	void SetUp() override {
		resetInputState();
		glfwSetWindowShouldClose(tessary::window, 0);
		tessary::deltaTimeCorrection = 1;
		step.targetFrameDuration = 1.0 / 60.0;
		step.deltaTime = 1.0 / 60.0;
		step.deltaTimeCorrection = 1;
	}

	void TearDown() override {
		delete game;
		delete scenario;
		Scenario::current = nullptr;
		resetInputState();
		glfwSetWindowShouldClose(tessary::window, 0);
	}

	void start(const std::string& scenarioPath = "assets/scenario.json") {
		loadScenario(scenarioPath);
		makeGame();
	}

	void loadScenario(const std::string& scenarioPath) {
		scenario = new Scenario(scenarioPath);
		Scenario::current = scenario;
		scenario->load();
	}

	void makeGame() {
		game = new MY_Game();
		scene = dynamic_cast<MY_Scene*>(game->scenes.at("test"));
		ASSERT_NE(scene, nullptr);
	}

	// One update as the loop runs it: the scene's update, then the just-pressed and just-released keys end.
	void update(int count = 1) {
		for(int i = 0; i < count; ++i) {
			scene->update(&step);
			Keyboard::getInstance()->update();
		}
	}

	void hold(int key) {
		Keyboard::getInstance()->pressedKeys[key] = key;
	}

	// Physics that only the test's own pushes move: no gravity, no contact with the cloud plane.
	void freeFlight() {
		scene->world->world->setGravity(btVector3(0, 0, 0));
		scene->ship->body->setCollisionFlags(scene->ship->body->getCollisionFlags() |
		                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
	}

	// Puts a body at a position with a velocity and copies it into the node, as the next update would.
	static void place(BulletMeshEntity* entity, glm::vec3 position, glm::vec3 velocity = glm::vec3(0.0f)) {
		entity->body->getWorldTransform().setOrigin(btVector3(position.x, position.y, position.z));
		entity->body->setLinearVelocity(btVector3(velocity.x, velocity.y, velocity.z));
		entity->realign();
	}

	glm::vec3 shipPosition() { return scene->ship->meshTransform->getWorldPosition(0); }

	static glm::vec3 velocityOf(BulletMeshEntity* entity) {
		const btVector3& v = entity->body->getLinearVelocity();
		return glm::vec3(v.x(), v.y(), v.z());
	}

	static glm::vec3 originOf(BulletMeshEntity* entity) {
		const btVector3& o = entity->body->getWorldTransform().getOrigin();
		return glm::vec3(o.x(), o.y(), o.z());
	}

	// A ring made as the ring timer makes one, then moved to P + offset.
	BulletMeshEntity* ringAt(glm::vec3 offset) {
		scene->spawnRing(nullptr, MY_Scene::firstMesh("RING"));
		BulletMeshEntity* ring = scene->rings.back();
		place(ring, shipPosition() + offset);
		return ring;
	}

	static ALint alState(OpenAL_Sound* sound) {
		ALint state = 0;
		alGetSourcei(sound->source->sourceId, AL_SOURCE_STATE, &state);
		return state;
	}

	// Puts the blip where only a play takes it from: OpenAL's initial state.
	void rewindBlip() {
		scene->blip->stop();
		alSourceRewind(scene->blip->source->sourceId);
	}

	// Whether the blip was played since rewindBlip: the scene started it, and OpenAL has it playing or, when
	// its 0.14 s have passed already on a slow machine, played to its end.
	bool blipStarted() {
		const ALint state = alState(scene->blip);
		return scene->blip->source->state == AL_PLAYING && (state == AL_PLAYING || state == AL_STOPPED);
	}

	Scenario* scenario = nullptr;
	MY_Game* game = nullptr;
	MY_Scene* scene = nullptr;
	Step step;
};

// Bounds of a mesh's vertex positions, worked out here from the vertices.
struct Bounds {
	glm::vec3 low{1e9f};
	glm::vec3 high{-1e9f};
	glm::vec3 centre() const { return (low + high) * 0.5f; }
};

Bounds boundsOf(MeshInterface* mesh) {
	Bounds b;
	for(const Vertex& v : mesh->vertices) {
		b.low = glm::min(b.low, glm::vec3(v.x, v.y, v.z));
		b.high = glm::max(b.high, glm::vec3(v.x, v.y, v.z));
	}
	return b;
}

} // namespace

// ---- Construction ----

TEST_F(SceneTest, theChaseCameraIsTheOnlyCameraAndRidesTheShip) {
	start();
	ASSERT_EQ(scene->cameras.size(), 1u);
	EXPECT_EQ(scene->cameras.front(), scene->camera);
	EXPECT_EQ(scene->activeCamera, scene->camera);
	// Camera -> its holder -> the ship's mesh transform.
	EXPECT_EQ(scene->camera->firstParent()->parents.front(), scene->ship->meshTransform);
	EXPECT_FLOAT_EQ(scene->camera->nearClip, 0.01f);
	EXPECT_FLOAT_EQ(scene->camera->farClip, 1000.0f);
	EXPECT_FLOAT_EQ(scene->camera->yaw, 90.0f);
	EXPECT_FLOAT_EQ(scene->camera->pitch, -10.0f);
	EXPECT_EQ(scene->camera->firstParent()->translationVector, glm::vec3(0, 1.5f, 3.0f));
	// The default mouse-look camera is gone: the scene's root holds only the clouds and the ship.
	ASSERT_EQ(scene->childTransform->children.size(), 2u);
	EXPECT_TRUE(dynamic_cast<Transform*>(scene->childTransform->children[0])->hasChild(scene->clouds));
	EXPECT_TRUE(dynamic_cast<Transform*>(scene->childTransform->children[1])->hasChild(scene->ship));
}

TEST_F(SceneTest, theShipStartsTenAboveItsBoxCentreAndTheCloudsRepeatThirtyTimes) {
	start();
	Bounds ship = boundsOf(scene->ship->mesh);
	glm::vec3 expected = ship.centre() + glm::vec3(0, 10, 0);
	glm::vec3 origin = originOf(scene->ship);
	EXPECT_NEAR(origin.x, expected.x, 1e-5f);
	EXPECT_NEAR(origin.y, expected.y, 1e-5f);
	EXPECT_NEAR(origin.z, expected.z, 1e-5f);
	EXPECT_EQ(scene->ship->maxVelocity, glm::vec3(10, 10, 0));
	EXPECT_FLOAT_EQ(scene->ship->body->getMass(), 10.0f);
	EXPECT_EQ(scene->ship->body->getActivationState(), DISABLE_DEACTIVATION);

	float lowU = 1e9f, lowV = 1e9f, highU = -1e9f, highV = -1e9f;
	for(const Vertex& v : scene->clouds->mesh->vertices) {
		lowU = std::min(lowU, v.u);
		lowV = std::min(lowV, v.v);
		highU = std::max(highU, v.u);
		highV = std::max(highV, v.v);
	}
	EXPECT_EQ(lowU, 0.0f);
	EXPECT_EQ(lowV, 0.0f);
	EXPECT_EQ(highU, 30.0f);
	EXPECT_EQ(highV, 30.0f);
	EXPECT_EQ(scene->clouds->mesh->textures.size(), 1u);
}

TEST_F(SceneTest, theLabelShowsZeroAndTheMusicLoops) {
	start();
	EXPECT_EQ(scene->scoreLabel->text, L"SCORE: 0");
	// The label is laid out into the window's width, which the HUD takes at the first update.
	update();
	EXPECT_EQ(scene->scoreLabel->textDisplayed, L"SCORE: 0");
	EXPECT_EQ(scene->scoreLabel->glyphs.size(), 8u);
	EXPECT_EQ(scene->music, Scenario::getAudio("BGM")->sound);
	EXPECT_EQ(alState(scene->music), AL_PLAYING);
	ALint looping = 0;
	alGetSourcei(scene->music->source->sourceId, AL_LOOPING, &looping);
	EXPECT_EQ(looping, AL_TRUE);
	EXPECT_EQ(scene->music->category, "music");
	EXPECT_EQ(scene->blip->category, "sfx");
	EXPECT_NE(alState(scene->blip), AL_PLAYING);
}

// The scene holds one count on each of its five shared resources, besides the counts of their users, and
// gives each back when it is destroyed. The test holds a count of its own so that it can read them after.
TEST_F(SceneTest, theFiveCountedResourcesAreGivenBack) {
	start();
	update(); // the label's glyph elements come with the first layout
	// Users: the render surface counts its shader; each glyph element and the label count the text shader;
	// each mesh entity (clouds, ship) holds one count on the base shader.
	EXPECT_EQ(scene->renderSurface->referenceCount, 1);
	EXPECT_EQ(scene->frameBuffer->referenceCount, 1);
	EXPECT_EQ(scene->renderSurfaceShader->referenceCount, 2);
	EXPECT_EQ(scene->textShader->referenceCount, 1 + 1 + 8);
	EXPECT_EQ(scene->baseShader->referenceCount, 1 + 2);
	update(40); // puffs and a ring count it too, and give their counts back when they go
	EXPECT_EQ(scene->baseShader->referenceCount,
	          static_cast<int>(1 + 2 + scene->puffs.size() + scene->rings.size()));

	Shader* surfaceShader = scene->renderSurfaceShader;
	RenderSurface* surface = scene->renderSurface;
	StandardFrameBuffer* frame = scene->frameBuffer;
	ComponentShaderBase* base = scene->baseShader;
	ComponentShaderText* text = scene->textShader;
	for(NodeResource* r : std::vector<NodeResource*>{surfaceShader, surface, frame, base, text}) {
		r->incrementReferenceCount();
	}
	unsigned int frameId = frame->frameBufferId;
	unsigned int colourId = frame->channels[0].id;
	ASSERT_TRUE(glIsFramebuffer(frameId));

	delete game;
	game = nullptr;

	EXPECT_EQ(surface->referenceCount, 1);
	EXPECT_EQ(frame->referenceCount, 1);
	EXPECT_EQ(surfaceShader->referenceCount, 2); // the test's and the surface's, which the test keeps
	EXPECT_EQ(text->referenceCount, 1);
	EXPECT_EQ(base->referenceCount, 1);
	// The frame buffer's GL objects went with the scene, although the object itself is still counted.
	EXPECT_EQ(frame->frameBufferId, 0u);
	EXPECT_FALSE(glIsFramebuffer(frameId));
	EXPECT_FALSE(glIsTexture(colourId));

	surface->decrementAndDelete();
	surfaceShader->decrementAndDelete();
	frame->decrementAndDelete();
	text->decrementAndDelete();
	base->decrementAndDelete();
}

// The ship, puff and ring meshes belong to the scenario's assets and outlive the scene: each has the
// scene's texture while the scene lives, and after it the textures and texture counts it had before.
TEST_F(SceneTest, theSceneGivesBackTheTexturesItLentToAssetMeshes) {
	loadScenario("assets/scenario.json");
	struct Lent {
		const char* mesh;
		const char* texture;
	};
	const Lent lent[] = {{"SHIP", "SHIP"}, {"SPHERE", "TRAIL"}, {"RING", "RING"}};
	std::vector<std::vector<Texture*>> before;
	std::vector<int> countsBefore;
	for(const Lent& l : lent) {
		before.push_back(MY_Scene::firstMesh(l.mesh)->textures);
		countsBefore.push_back(Scenario::getTexture(l.texture)->texture->referenceCount);
	}
	makeGame();
	update(40); // puffs and rings drawn from those meshes come and go
	for(size_t i = 0; i < std::size(lent); ++i) {
		SCOPED_TRACE(lent[i].mesh);
		const std::vector<Texture*>& textures = MY_Scene::firstMesh(lent[i].mesh)->textures;
		ASSERT_EQ(textures.size(), before[i].size() + 1);
		EXPECT_EQ(textures.back(), Scenario::getTexture(lent[i].texture)->texture);
	}

	delete game;
	game = nullptr;
	for(size_t i = 0; i < std::size(lent); ++i) {
		SCOPED_TRACE(lent[i].mesh);
		EXPECT_EQ(MY_Scene::firstMesh(lent[i].mesh)->textures, before[i]);
		EXPECT_EQ(Scenario::getTexture(lent[i].texture)->texture->referenceCount, countsBefore[i]);
	}
}

// A mesh asset without any mesh (an OBJ file with no shape) must not be indexed: the DEFAULT mesh serves.
// The DEFAULT mesh outlives every scenario, so the scene takes back the scenario's texture it appended to
// it: the next scenario's scene then draws it without reaching a freed texture.
TEST_F(SceneTest, aMeshAssetWithoutMeshesFallsBackToTheDefaultMesh) {
	TempDir::writeFile("assets/meshes/empty.obj", "# no shapes\n");
	for(const std::string id : {"SHIP", "SPHERE", "RING"}) {
		SCOPED_TRACE(id);
		std::string json = TempDir::readFile("assets/scenario.json");
		std::string src = id == "SHIP" ? "ship.obj" : id == "SPHERE" ? "sphere.obj" : "ring.obj";
		json.replace(json.find("\"" + src + "\""), src.size() + 2, "\"empty.obj\"");
		TempDir::writeFile("assets/empty-mesh.json", json);

		LogCapture log;
		loadScenario("assets/empty-mesh.json");
		MeshInterface* fallback = Scenario::defaultMesh->meshes.front();
		const std::vector<Texture*> before = fallback->textures;
		makeGame();
		EXPECT_EQ(log.warnings(), Texts{"Mesh \"" + id + "\" holds no mesh: the DEFAULT mesh is used."});
		if(id == "SHIP") {
			EXPECT_EQ(scene->ship->mesh, fallback);
		}
		EXPECT_EQ(MY_Scene::firstMesh(id), fallback);
		EXPECT_EQ(fallback->textures.size(), before.size() + 1);
		update(70); // puffs and rings are made from whichever mesh stood in
		game->draw();

		delete game;
		game = nullptr;
		EXPECT_EQ(fallback->textures, before);
		delete scenario;
		scenario = nullptr;
	}
}

// ---- Play ----

// Over a thousand updates of 1/60 s: puffs every 4th update, rings every 31st; each new ring within its
// spawn area at z = -300 (moved once already in its first update), then 1 nearer per update; the clouds'
// v stays below 1 + 30 while scrolling 0.1 per update; with no key held the ship falls onto the clouds.
TEST_F(SceneTest, timersRingsCloudsAndFallOverAThousandUpdates) {
	start();
	Bounds ship = boundsOf(scene->ship->mesh);
	std::vector<int> puffSpawns;
	std::vector<int> ringSpawns;
	std::map<BulletMeshEntity*, float> ringZ;
	for(int n = 1; n <= 1100; ++n) {
		BulletMeshEntity* lastPuff = scene->puffs.empty() ? nullptr : scene->puffs.back();
		BulletMeshEntity* lastRing = scene->rings.empty() ? nullptr : scene->rings.back();
		update();
		if(!scene->puffs.empty() && scene->puffs.back() != lastPuff) {
			puffSpawns.push_back(n);
		}
		std::map<BulletMeshEntity*, float> seen;
		for(BulletMeshEntity* ring : scene->rings) {
			glm::vec3 o = originOf(ring);
			if(ring == scene->rings.back() && ring != lastRing) {
				ringSpawns.push_back(n);
				EXPECT_FLOAT_EQ(o.z, -299.0f);
				EXPECT_GE(o.x, -5.0f);
				EXPECT_LE(o.x, 5.0f);
				EXPECT_GE(o.y, 2.0f);
				EXPECT_LE(o.y, 8.0f);
			} else if(ringZ.count(ring)) {
				EXPECT_FLOAT_EQ(o.z, ringZ[ring] + 1.0f);
			}
			seen[ring] = o.z;
		}
		ringZ = seen;
		EXPECT_LE(scene->rings.size(), 11u);

		float lowV = 1e9f, highV = -1e9f;
		for(const Vertex& v : scene->clouds->mesh->vertices) {
			lowV = std::min(lowV, v.v);
			highV = std::max(highV, v.v);
		}
		ASSERT_GE(lowV, 0.0f) << "update " << n;
		ASSERT_LT(lowV, 1.0f) << "update " << n;
		EXPECT_NEAR(highV - lowV, 30.0f, 1e-3f);
		float expected = std::fmod(0.1f * n, 1.0f);
		float apart = std::fabs(lowV - expected);
		EXPECT_LT(std::min(apart, 1.0f - apart), 1e-2f) << "update " << n;

		EXPECT_EQ(originOf(scene->ship).z, 0.0f);
	}

	ASSERT_GE(puffSpawns.size(), 200u);
	EXPECT_EQ(puffSpawns.front(), 5);
	for(size_t i = 1; i < puffSpawns.size(); ++i) {
		ASSERT_EQ(puffSpawns[i] - puffSpawns[i - 1], 4) << "puff " << i;
	}
	ASSERT_GE(ringSpawns.size(), 30u);
	EXPECT_EQ(ringSpawns.front(), 32);
	for(size_t i = 1; i < ringSpawns.size(); ++i) {
		ASSERT_EQ(ringSpawns[i] - ringSpawns[i - 1], 31) << "ring " << i;
	}

	// Resting on the plane y = 0: the box's lower face on it, no speed left.
	float halfHeight = (ship.high.y - ship.low.y) * 0.5f;
	EXPECT_NEAR(originOf(scene->ship).y, halfHeight, 0.05f);
	EXPECT_LT(glm::length(velocityOf(scene->ship)), 0.1f);
}

TEST_F(SceneTest, aRingIsCaughtBelowASquaredDistanceOfThree) {
	start();
	freeFlight();
	place(scene->ship, glm::vec3(0, 5, 0));

	// Exactly 3: (1, 1, 1) away. Not caught; it moves on.
	BulletMeshEntity* far = ringAt(glm::vec3(1, 1, 1));
	glm::vec3 p = shipPosition();
	glm::vec3 r = far->meshTransform->getWorldPosition(0);
	float dx = p.x - r.x, dy = p.y - r.y, dz = p.z - r.z;
	ASSERT_EQ((dy * dy + dx * dx) + dz * dz, 3.0f);
	rewindBlip();
	update();
	ASSERT_EQ(std::count(scene->rings.begin(), scene->rings.end(), far), 1);
	EXPECT_FLOAT_EQ(originOf(far).z, r.z + 1.0f);
	EXPECT_EQ(scene->score, 0.0f);
	EXPECT_EQ(scene->scoreLabel->text, L"SCORE: 0");
	EXPECT_EQ(alState(scene->blip), AL_INITIAL) << "not played";

	// 2.9: caught, scored, shown and heard.
	place(scene->ship, glm::vec3(0, 5, 0));
	BulletMeshEntity* near = ringAt(glm::vec3(1, 1, std::sqrt(0.9f)));
	update();
	EXPECT_EQ(std::count(scene->rings.begin(), scene->rings.end(), near), 0);
	EXPECT_EQ(scene->score, 10.0f);
	EXPECT_EQ(scene->scoreLabel->text, L"SCORE: 10");
	EXPECT_EQ(scene->scoreLabel->textDisplayed, L"SCORE: 10");
	EXPECT_TRUE(blipStarted());
	ALint looping = 1;
	alGetSourcei(scene->blip->source->sourceId, AL_LOOPING, &looping);
	EXPECT_EQ(looping, AL_FALSE);
}

// A ring is read where its body is from the update that makes it: a ship resting at the world origin,
// where a new node would otherwise sit until its first realign, does not catch it there.
TEST_F(SceneTest, aNewRingIsNotCaughtAtTheWorldOrigin) {
	start();
	freeFlight();
	place(scene->ship, glm::vec3(0, 0, 0));
	update(32); // the ring timer's first completion
	ASSERT_EQ(scene->rings.size(), 1u);
	EXPECT_EQ(scene->score, 0.0f);
	EXPECT_FLOAT_EQ(scene->rings.front()->meshTransform->getWorldPosition(0).z, -299.0f);
}

TEST_F(SceneTest, twoRingsCaughtInOneUpdateScoreTwenty) {
	start();
	freeFlight();
	place(scene->ship, glm::vec3(0, 5, 0));
	BulletMeshEntity* a = ringAt(glm::vec3(0.5f, 0, 0));
	BulletMeshEntity* b = ringAt(glm::vec3(0, -0.5f, 0.5f));
	rewindBlip();
	update();
	EXPECT_EQ(std::count(scene->rings.begin(), scene->rings.end(), a), 0);
	EXPECT_EQ(std::count(scene->rings.begin(), scene->rings.end(), b), 0);
	EXPECT_EQ(scene->score, 20.0f);
	EXPECT_EQ(scene->scoreLabel->text, L"SCORE: 20");
	EXPECT_EQ(scene->scoreLabel->glyphs.size(), 9u);
	EXPECT_TRUE(blipStarted());
}

// The label prints the score as a stream prints a float by default (six significant digits).
TEST_F(SceneTest, theScoreTextAfterACatch) {
	start();
	freeFlight();
	struct Case {
		float before;
		const wchar_t* shown;
	};
	for(const Case& c : {Case{0, L"SCORE: 10"}, Case{123440, L"SCORE: 123450"}, Case{999990, L"SCORE: 1e+06"}}) {
		scene->score = c.before;
		place(scene->ship, glm::vec3(0, 5, 0));
		ringAt(glm::vec3(0, 0, 0));
		update();
		EXPECT_EQ(scene->scoreLabel->text, c.shown);
	}
}

// Rings and puffs leaving in the same update, some behind the camera and one caught, while others stay:
// the lists keep the others in order (and, under the sanitizer, nothing freed is touched).
TEST_F(SceneTest, retiringSeveralInOneUpdateKeepsTheOthers) {
	start();
	freeFlight();
	place(scene->ship, glm::vec3(0, 5, 0));
	MeshInterface* puffMesh = MY_Scene::firstMesh("SPHERE");
	std::vector<BulletMeshEntity*> made;
	for(int i = 0; i < 4; ++i) {
		scene->spawnPuff(nullptr, puffMesh);
		made.push_back(scene->puffs.back());
	}
	place(made[0], glm::vec3(0, 5, 50)); // behind the camera
	place(made[1], glm::vec3(0, 5, -20));
	place(made[2], glm::vec3(0, 5, 60));
	place(made[3], glm::vec3(0, 5, 70));
	BulletMeshEntity* behind = ringAt(glm::vec3(0, 0, 40));
	BulletMeshEntity* kept = ringAt(glm::vec3(0, 0, -100));
	BulletMeshEntity* caught = ringAt(glm::vec3(0, 0, 0));
	BulletMeshEntity* alsoKept = ringAt(glm::vec3(2, 2, -50));
	int objects = scene->world->world->getNumCollisionObjects();
	update();
	EXPECT_EQ(scene->puffs, std::vector<BulletMeshEntity*>{made[1]});
	EXPECT_EQ(scene->rings, (std::vector<BulletMeshEntity*>{kept, alsoKept}));
	EXPECT_EQ(scene->world->world->getNumCollisionObjects(), objects - 5);
	(void)behind;
	(void)caught;
}

// A puff starts at the ship with a kick of at most 3 per axis plus 10 backward, then gains 2 in z per
// update until it passes behind the camera, when it leaves the tree and the world.
TEST_F(SceneTest, aPuffTrailsFromTheShipAndIsRetiredBehindTheCamera) {
	start();
	update(2);
	glm::vec3 p = shipPosition();
	scene->spawnPuff(nullptr, MY_Scene::firstMesh("SPHERE"));
	BulletMeshEntity* puff = scene->puffs.back();
	EXPECT_EQ(originOf(puff), p);
	glm::vec3 kick = velocityOf(puff);
	EXPECT_GE(kick.x, -3.0f);
	EXPECT_LE(kick.x, 3.0f);
	EXPECT_GE(kick.y, -3.0f);
	EXPECT_LE(kick.y, 3.0f);
	EXPECT_GE(kick.z, 7.0f);
	EXPECT_LE(kick.z, 13.0f);
	float scale = puff->childTransform->scaleVector.x;
	EXPECT_GE(scale, 1.0f);
	EXPECT_LE(scale, 3.0f);
	EXPECT_EQ(puff->childTransform->scaleVector, glm::vec3(scale));

	update();
	EXPECT_NEAR(velocityOf(puff).z, kick.z + 2.0f, 1e-4f);

	const void* gone = puff;
	int updates = 0;
	while(std::count(scene->puffs.begin(), scene->puffs.end(), puff) == 1 && updates < 60) {
		update();
		++updates;
	}
	ASSERT_LT(updates, 60);
	const btCollisionObjectArray& objects = scene->world->world->getCollisionObjectArray();
	for(int i = 0; i < objects.size(); ++i) {
		EXPECT_NE(objects[i]->getUserPointer(), gone);
	}
}

// Each held key pushes the ship by 3 units/s on its axis in the update; opposite keys cancel and a key
// with its letter twin pushes once.
TEST_F(SceneTest, steeringTable) {
	start();
	freeFlight();
	struct Case {
		std::vector<int> keys;
		glm::vec3 velocity;
	};
	const Case cases[] = {
	    {{}, {0, 0, 0}},
	    {{GLFW_KEY_UP}, {0, 3, 0}},
	    {{GLFW_KEY_W}, {0, 3, 0}},
	    {{GLFW_KEY_DOWN}, {0, -3, 0}},
	    {{GLFW_KEY_S}, {0, -3, 0}},
	    {{GLFW_KEY_LEFT}, {-3, 0, 0}},
	    {{GLFW_KEY_A}, {-3, 0, 0}},
	    {{GLFW_KEY_RIGHT}, {3, 0, 0}},
	    {{GLFW_KEY_D}, {3, 0, 0}},
	    {{GLFW_KEY_UP, GLFW_KEY_DOWN}, {0, 0, 0}},
	    {{GLFW_KEY_RIGHT, GLFW_KEY_D}, {3, 0, 0}},
	    {{GLFW_KEY_UP, GLFW_KEY_RIGHT}, {3, 3, 0}},
	    {{GLFW_KEY_W, GLFW_KEY_A, GLFW_KEY_S}, {-3, 0, 0}},
	};
	for(const Case& c : cases) {
		resetInputState();
		place(scene->ship, glm::vec3(0, 5, 0));
		for(int key : c.keys) {
			hold(key);
		}
		update();
		glm::vec3 v = velocityOf(scene->ship);
		EXPECT_NEAR(v.x, c.velocity.x, 1e-5f) << c.keys.size() << " keys";
		EXPECT_NEAR(v.y, c.velocity.y, 1e-5f) << c.keys.size() << " keys";
		EXPECT_EQ(v.z, 0.0f);
	}
}

TEST_F(SceneTest, holdingRightAcceleratesUpToTheSpeedLimit) {
	start();
	freeFlight();
	place(scene->ship, glm::vec3(0, 5, 0));
	hold(GLFW_KEY_RIGHT);
	std::vector<float> speeds;
	for(int i = 0; i < 5; ++i) {
		update();
		speeds.push_back(velocityOf(scene->ship).x);
	}
	EXPECT_NEAR(speeds[0], 3, 1e-5f);
	EXPECT_NEAR(speeds[1], 6, 1e-5f);
	EXPECT_NEAR(speeds[2], 9, 1e-5f);
	EXPECT_NEAR(speeds[3], 10, 1e-5f);
	EXPECT_NEAR(speeds[4], 10, 1e-5f);
}

// Beyond a wall (10 from the middle) an outward speed above 10 loses nine tenths; slower drifts, inward
// speeds and a ship inside the walls are left alone. The speed limit is lifted to see the speed itself.
TEST_F(SceneTest, softWallsTable) {
	start();
	freeFlight();
	scene->ship->maxVelocity = glm::vec3(-1);
	struct Case {
		glm::vec2 position;
		glm::vec2 velocity;
		glm::vec2 expected;
	};
	const Case cases[] = {
	    {{10.5f, 5}, {13, 0}, {1.3f, 0}},      {{10.5f, 5}, {9, 0}, {9, 0}},
	    {{9.5f, 5}, {13, 0}, {13, 0}},         {{10.5f, 5}, {10, 0}, {10, 0}},
	    {{-10.5f, 5}, {-13, 0}, {-1.3f, 0}},   {{-10.5f, 5}, {13, 0}, {13, 0}},
	    {{0, 10.5f}, {0, 13}, {0, 1.3f}},      {{0, -10.5f}, {0, -13}, {0, -1.3f}},
	    {{0, 10.5f}, {0, -13}, {0, -13}},      {{0, 9.5f}, {0, 13}, {0, 13}},
	    {{10.5f, 10.5f}, {13, 13}, {1.3f, 1.3f}},
	};
	for(const Case& c : cases) {
		place(scene->ship, glm::vec3(c.position, 0), glm::vec3(c.velocity, 0));
		update();
		glm::vec3 v = velocityOf(scene->ship);
		EXPECT_FLOAT_EQ(v.x, c.expected.x) << c.position.x << ", " << c.position.y;
		EXPECT_FLOAT_EQ(v.y, c.expected.y) << c.position.x << ", " << c.position.y;
		EXPECT_EQ(v.z, 0.0f);
	}
}

// The roll eases toward -3 x the x speed (degrees) and the camera distance toward half the speed, at
// least 3; the ship's mesh turns by the roll about z and the camera's holder sits at (0, 1, distance).
TEST_F(SceneTest, rollAndCameraDistanceTable) {
	struct Case {
		glm::vec2 velocity;
		float distance;
		float roll;
	};
	const Case cases[] = {
	    {{0, 0}, 3.0f, 0.0f},
	    {{10, 10}, 7.0710678f, -30.0f},
	    {{-10, 0}, 5.0f, 30.0f},
	    {{4, 0}, 3.0f, -12.0f},
	    {{0, 8}, 4.0f, 0.0f},
	};
	for(const Case& c : cases) {
		start();
		freeFlight();
		place(scene->ship, glm::vec3(0, 5, 0), glm::vec3(c.velocity, 0));
		update(150);
		EXPECT_NEAR(scene->cameraDistance, c.distance, 1e-3f) << c.velocity.x << ", " << c.velocity.y;
		EXPECT_NEAR(scene->roll, c.roll, 1e-3f) << c.velocity.x << ", " << c.velocity.y;
		glm::quat expected = glm::angleAxis(glm::radians(scene->roll), glm::vec3(0, 0, 1));
		glm::quat actual = scene->ship->meshTransform->orientation;
		EXPECT_NEAR(std::fabs(glm::dot(actual, expected)), 1.0f, 1e-5f);
		EXPECT_EQ(scene->camera->firstParent()->translationVector, glm::vec3(0, 1, scene->cameraDistance));
		delete game;
		game = nullptr;
		delete scenario;
		scenario = nullptr;
	}
}

TEST_F(SceneTest, atRestTheRollAndDistanceDoNotMove) {
	start();
	freeFlight();
	place(scene->ship, glm::vec3(0, 5, 0));
	update(30);
	EXPECT_EQ(scene->cameraDistance, 3.0f);
	EXPECT_EQ(scene->roll, 0.0f);
}

// Held down, or tapped down and up again between two steps: either way the next update closes.
TEST_F(SceneTest, escapeSetsTheCloseFlagInThatUpdate) {
	start();
	Keyboard* keyboard = Keyboard::getInstance();
	for(bool tapped : {false, true}) {
		SCOPED_TRACE(tapped ? "tapped" : "held");
		glfwSetWindowShouldClose(tessary::window, GLFW_FALSE);
		update();
		EXPECT_FALSE(glfwWindowShouldClose(tessary::window));
		keyboard->keyDownListener(GLFW_KEY_ESCAPE);
		if(tapped) {
			keyboard->keyUpListener(GLFW_KEY_ESCAPE);
		}
		update();
		EXPECT_TRUE(glfwWindowShouldClose(tessary::window));
		keyboard->keyUpListener(GLFW_KEY_ESCAPE);
		update();
	}
}

// The music is updated by the scene at every step, so its playback position is polled while it plays.
TEST_F(SceneTest, theMusicIsUpdatedEveryStep) {
	start();
	EXPECT_EQ(scene->music->currentSample, 0);
	// The mixer plays in real time: wait (generously, for a loaded machine) until the position moves.
	auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
	while(scene->music->currentSample <= 0 && std::chrono::steady_clock::now() < until) {
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		update();
	}
	EXPECT_GT(scene->music->currentSample, 0);
}

// A streamed music track holds only four short chunks (0.4 s) at a time; the scene's update refills it
// every step, so it keeps playing (looped) for as long as the game runs.
TEST_F(SceneTest, streamedMusicKeepsPlaying) {
	std::string json = TempDir::readFile("assets/scenario.json");
	const std::string music = "\"src\": \"music.ogg\"";
	json.replace(json.find(music), music.size(), music + ", \"stream\": true");
	TempDir::writeFile("assets/streamed-music.json", json);
	start("assets/streamed-music.json");
	OpenAL_SoundStream* stream = dynamic_cast<OpenAL_SoundStream*>(scene->music);
	ASSERT_NE(stream, nullptr);
	// Play on until twelve chunks have been queued, three times what the stream starts with.
	auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
	while(stream->nextChunk < 12 && std::chrono::steady_clock::now() < until) {
		update();
		std::this_thread::sleep_for(std::chrono::milliseconds(16));
	}
	EXPECT_GE(stream->nextChunk, 12u);
	// Each update finds the source playing or, when the mixer ran its short queue dry, starts it again.
	EXPECT_TRUE(stream->streaming);
	EXPECT_EQ(stream->source->state, AL_PLAYING);
}

// Like a player: each update, steer toward the nearest ring ahead (read from the scene) with the arrow
// keys. Every catch adds exactly 10 and starts the blip.
TEST_F(SceneTest, steeringTowardTheRingsCatchesThem) {
	start();
	Keyboard* keyboard = Keyboard::getInstance();
	int catches = 0;
	for(int n = 0; n < 2400; ++n) {
		keyboard->pressedKeys.clear();
		glm::vec3 p = shipPosition();
		BulletMeshEntity* target = nullptr;
		for(BulletMeshEntity* ring : scene->rings) {
			glm::vec3 r = ring->meshTransform->getWorldPosition(0);
			if(r.z < p.z + 0.5f && (target == nullptr || r.z > target->meshTransform->getWorldPosition(0).z)) {
				target = ring;
			}
		}
		if(target != nullptr) {
			glm::vec3 r = target->meshTransform->getWorldPosition(0);
			glm::vec3 v = velocityOf(scene->ship);
			// Aim where the ship will be in a few updates, so it does not overshoot.
			glm::vec3 ahead = p + v * 0.15f;
			if(r.x > ahead.x + 0.1f) {
				hold(GLFW_KEY_RIGHT);
			} else if(r.x < ahead.x - 0.1f) {
				hold(GLFW_KEY_LEFT);
			}
			if(r.y > ahead.y + 0.1f) {
				hold(GLFW_KEY_UP);
			} else if(r.y < ahead.y - 0.1f) {
				hold(GLFW_KEY_DOWN);
			}
		}
		float before = scene->score;
		rewindBlip();
		update();
		if(scene->score != before) {
			++catches;
			EXPECT_EQ(scene->score, before + 10.0f);
			EXPECT_TRUE(blipStarted()) << "catch " << catches;
		}
	}
	EXPECT_GE(catches, 40);
	EXPECT_EQ(scene->score, 10.0f * catches);
	EXPECT_EQ(scene->scoreLabel->text, L"SCORE: " + std::to_wstring(catches * 10));
}

// ---- Drawing ----

TEST(SceneDrawingSizeTest, lowResolutionSizeTable) {
	struct Case {
		int windowWidth, windowHeight, width, height;
	};
	const Case cases[] = {
	    {1728, 972, 432, 243}, {1920, 1080, 480, 270}, {1280, 720, 426, 240}, {800, 600, 400, 300},
	    {640, 480, 320, 240},  {479, 479, 479, 479},   {1366, 768, 455, 256}, {400, 200, 400, 200},
	    {700, 200, 350, 100},  {300, 200, 320, 240},
	};
	for(const Case& c : cases) {
		int w = 0, h = 0;
		MY_Scene::lowResolutionSize(c.windowWidth, c.windowHeight, w, h);
		EXPECT_EQ(w, c.width) << c.windowWidth << " x " << c.windowHeight;
		EXPECT_EQ(h, c.height) << c.windowWidth << " x " << c.windowHeight;
	}
}

class SceneDrawingTest : public SceneTest {
protected:
	void TearDown() override {
		DrawSupport::resizeWindow(1728, 972);
		SceneTest::TearDown();
	}

	static std::string labelOf(unsigned int texture) {
		char text[64] = {0};
		GLsizei length = 0;
		glGetObjectLabel(GL_TEXTURE, texture, sizeof(text), &length, text);
		return std::string(text, static_cast<size_t>(length));
	}
};

// The frame buffer follows the low-resolution size and is rebuilt only when that size changes. A GL label
// on its colour texture tells a rebuilt texture (which has none) from the same one.
TEST_F(SceneDrawingTest, theFrameBufferIsRebuiltOnlyWhenItsSizeChanges) {
	start();
	DrawSupport::resizeWindow(1280, 720);
	game->draw();
	EXPECT_EQ(scene->frameBuffer->width, 426u);
	EXPECT_EQ(scene->frameBuffer->height, 240u);
	glObjectLabel(GL_TEXTURE, scene->frameBuffer->channels[0].id, -1, "first");
	ASSERT_EQ(labelOf(scene->frameBuffer->channels[0].id), "first");

	DrawSupport::resizeWindow(1282, 720);
	game->draw();
	EXPECT_EQ(scene->frameBuffer->width, 427u);
	EXPECT_EQ(scene->frameBuffer->height, 240u);
	EXPECT_EQ(labelOf(scene->frameBuffer->channels[0].id), "");
	glObjectLabel(GL_TEXTURE, scene->frameBuffer->channels[0].id, -1, "second");

	DrawSupport::resizeWindow(1281, 720);
	game->draw();
	EXPECT_EQ(scene->frameBuffer->width, 427u);
	EXPECT_EQ(labelOf(scene->frameBuffer->channels[0].id), "second");
	game->draw();
	EXPECT_EQ(labelOf(scene->frameBuffer->channels[0].id), "second");
}

TEST_F(SceneDrawingTest, theViewportIsRestored) {
	start();
	update();
	MatrixStack stack;
	RenderOptions options;
	game->setViewport(5, 7, 300, 200);
	scene->render(&stack, &options);
	GLint viewport[4] = {0, 0, 0, 0};
	glGetIntegerv(GL_VIEWPORT, viewport);
	EXPECT_EQ(std::vector<GLint>(viewport, viewport + 4), (std::vector<GLint>{5, 7, 300, 200}));
	EXPECT_EQ(game->viewportX, 5);
	EXPECT_EQ(game->viewportY, 7);
	EXPECT_EQ(game->viewportWidth, 300);
	EXPECT_EQ(game->viewportHeight, 200);
	// The 3D pass itself ran at 320 x 240 for that viewport.
	EXPECT_EQ(scene->frameBuffer->width, 320u);
	EXPECT_EQ(scene->frameBuffer->height, 240u);
}

// Where nothing is drawn (the sky above the horizon) the frame is opaque (0, 90, 191), and the stretched
// frame shows the same in the window; below the horizon the clouds are drawn.
TEST_F(SceneDrawingTest, theSkyIsClearedToItsColour) {
	start();
	update(3);
	game->draw();
	unsigned int w = scene->frameBuffer->width;
	unsigned int h = scene->frameBuffer->height;
	ASSERT_EQ(w, 432u);
	ASSERT_EQ(h, 243u);
	unsigned char* pixels = scene->frameBuffer->getPixelData(0);
	auto at = [&](unsigned int x, unsigned int y) {
		const unsigned char* p = pixels + (static_cast<size_t>(y) * w + x) * 4;
		return std::vector<int>{p[0], p[1], p[2], p[3]};
	};
	EXPECT_EQ(at(5, h - 5), (std::vector<int>{0, 90, 191, 255}));     // top left (rows run bottom up)
	EXPECT_EQ(at(w - 5, h - 5), (std::vector<int>{0, 90, 191, 255})); // top right
	EXPECT_NE(at(w / 2, 2), (std::vector<int>{0, 90, 191, 255}));     // bottom middle: clouds
	free(pixels);

	unsigned char window[4] = {0, 0, 0, 0};
	glReadPixels(10, 972 - 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, window);
	EXPECT_EQ(std::vector<int>(window, window + 3), (std::vector<int>{0, 90, 191}));
}
