/*
 * Rebuilds the physics of a running game world as plain Bullet bodies and steps them beside it, so
 * the same simulation can run without the engine around it. The constructor copies each collider
 * that has a physics body; after that, record compares the game with the copy and returns the
 * moves, and replay applies them and takes one step. Broken obstacles go in through piecesOf,
 * which snapshots the game's pieces, and shatter, which adds them with their explosion impulse. A
 * move names its body by index in one shared list, so bodies that leave are flagged and never
 * erased.
 */
#include "BareScene.hpp"

#include <algorithm>

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btScaledBvhTriangleMeshShape.h>

#include "platform/core/Mesh.hpp"
#include "platform/core/World.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/detail/DynamicsWorld.hpp"
#include "platform/physics/detail/PhysicsBody.hpp"

namespace bench {

namespace {

// Both the step in replay and the impulse in shatter use this length, so an explosion's force acts
// for exactly one step.
constexpr float frameSeconds = 1.0f / 60.0f;

/// A road or other mesh as Bullet's own triangle mesh, with the internal-edge data the game uses.
struct BareMesh {
    // Declared before the shape because the shape keeps a pointer to it, and members are destroyed
    // in reverse order. Those pointers also mean a BareMesh must stay at one address, hence the
    // unique_ptr that holds it in Body.
    btTriangleIndexVertexArray triangles;
    std::unique_ptr<btBvhTriangleMeshShape> shape;
    btTriangleInfoMap edges;
};

}  // namespace

struct BareScene::Bullet {
    // One copied body and all it owns. The object comes after the mesh, shape and motion state it
    // points to, so it is destroyed before them.
    struct Body {
        // May dangle once the game destroys the collider. Resolve the id and compare the result
        // with this pointer before following it.
        const engine::Collider* collider = nullptr;
        engine::ObjectId id;
        std::unique_ptr<BareMesh> mesh;
        std::unique_ptr<btCollisionShape> shape;
        std::unique_ptr<btDefaultMotionState> motion;
        std::unique_ptr<btCollisionObject> object;
        bool dynamic = false;
        bool kinematic = false;
        bool inWorld = true;
        // For a body that is not dynamic, the game pose last recorded, against which the next
        // record looks for a change; for a dynamic one, the pose after the latest step.
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    Bullet() : dispatcher(&configuration), dynamics(&dispatcher, &broadphase, &solver, &configuration) {
        // With this off, a step refreshes the broadphase boxes of active objects only, which is
        // why replay updates the box of whatever it moves.
        dynamics.setForceUpdateAllAabbs(false);
    }
    // The bodies are destroyed before the dynamics world, being declared after it, so they must be
    // taken out first or the world would be left with dangling pointers. Those that left during a
    // replay are already out.
    ~Bullet() {
        for (auto& body : bodies) {
            if (body.inWorld) dynamics.removeCollisionObject(body.object.get());
        }
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    // Bullet's world with the game's broadphase pads: a setting of the physics, like the
    // shapes and the sweeps, so the floor is the same physics and the figure above it the
    // engine's own work.
    engine::DynamicsWorld dynamics;
    std::vector<Body> bodies;
};

namespace {

// Sizes come from the collider's description and scaling from the game's live shape. Any type
// other than a sphere becomes a box.
std::unique_ptr<btCollisionShape> copyConvex(const engine::Collider& collider, const btCollisionShape& game) {
    const engine::ColliderShape described = collider.shape();
    if (described.type == engine::ShapeType::Sphere) {
        auto sphere = std::make_unique<btSphereShape>(std::max(described.radius, 0.0f));
        sphere->setLocalScaling(game.getLocalScaling());
        return sphere;
    }
    // Bullet wants half extents: a size of (2, 1, 4) becomes (1, 0.5, 2). Negative sizes count as
    // zero.
    auto box = std::make_unique<btBoxShape>(engine::toBullet(glm::max(described.size, glm::vec3(0.0f)) * 0.5f));
    box->setLocalScaling(game.getLocalScaling());
    box->setMargin(game.getMargin());
    return box;
}

// Bullet reads the engine mesh's own index and vertex arrays here, not copies, so that mesh must
// outlive the result and its arrays must not be reallocated.
std::unique_ptr<BareMesh> copyMesh(const engine::Collider& collider) {
    const engine::ColliderShape described = collider.shape();
    const engine::Mesh& mesh = *described.mesh;
    std::size_t first = 0;
    // Rounds down to whole triangles: 10 indices give 9, so 3 triangles.
    std::size_t count = mesh.indices.size() / 3 * 3;
    if (described.submesh) {
        first = mesh.submeshes[*described.submesh].firstIndex;
        count = mesh.submeshes[*described.submesh].indexCount / 3 * 3;
    }
    auto bare = std::make_unique<BareMesh>();
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(count / 3);
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(mesh.indices.data() + first);
    part.m_triangleIndexStride = 3 * static_cast<int>(sizeof(std::uint32_t));
    // The whole vertex array is given even for a submesh, since its indices are looked up from the
    // mesh's first vertex.
    part.m_numVertices = static_cast<int>(mesh.positions.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(mesh.positions.data());
    part.m_vertexStride = static_cast<int>(sizeof(glm::vec3));
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    bare->triangles.addIndexedMesh(part, PHY_INTEGER);
    // The tree over the triangles is built in this constructor, so the indexed mesh has to be
    // added before it.
    bare->shape = std::make_unique<btBvhTriangleMeshShape>(&bare->triangles, true);
    btGenerateInternalEdgeInfo(bare->shape.get(), &bare->edges);
    return bare;
}

// Call it after the body has joined the world, because joining can replace a body's gravity with
// the world's. Mass goes first, as Bullet works out the gravity force from the mass it holds at
// that moment.
void copyRigid(const btRigidBody& game, btRigidBody& bare) {
    // Bullet stores the inverse: 0.5 gives a mass of 2. An inverse of 0 means an immovable body
    // and is passed on as mass 0.
    bare.setMassProps(game.getInvMass() > 0 ? 1.0f / game.getInvMass() : 0.0f, game.getLocalInertia());
    bare.updateInertiaTensor();
    bare.setLinearFactor(game.getLinearFactor());
    bare.setAngularFactor(game.getAngularFactor());
    bare.setDamping(game.getLinearDamping(), game.getAngularDamping());
    bare.setCcdMotionThreshold(game.getCcdMotionThreshold());
    bare.setCcdSweptSphereRadius(game.getCcdSweptSphereRadius());
    bare.setSleepingThresholds(game.getLinearSleepingThreshold(), game.getAngularSleepingThreshold());
    bare.setFlags(game.getFlags());
    bare.setGravity(game.getGravity());
    bare.setLinearVelocity(game.getLinearVelocity());
    bare.setAngularVelocity(game.getAngularVelocity());
}

}  // namespace

// Expects the game's bodies to be in their own physics world already, since the collision filters
// are read from their broadphase proxies.
BareScene::BareScene(engine::World& world) : bullet_(std::make_unique<Bullet>()) {
    bullet_->dynamics.setGravity(btVector3(0, -9.81f, 0));
    for (engine::Collider* collider : world.findObjectsOfType<engine::Collider>()) {
        const engine::PhysicsBody* game = collider->physicsBody();
        if (game == nullptr) continue;
        Bullet::Body body;
        body.collider = collider;
        body.id = collider->id();
        body.position = game->position;
        body.rotation = game->rotation;
        btCollisionShape* shape = nullptr;
        if (game->isMesh) {
            body.mesh = copyMesh(*collider);
            // A game body with a shape of its own gets a scaled wrapper around the copied mesh;
            // without one the mesh shape is used directly.
            if (game->shape) {
                body.shape = std::make_unique<btScaledBvhTriangleMeshShape>(body.mesh->shape.get(), engine::toBullet(game->scale));
                shape = body.shape.get();
            } else {
                shape = body.mesh->shape.get();
            }
        } else {
            body.shape = copyConvex(*collider, *game->activeShape());
            shape = body.shape.get();
        }
        const btCollisionObject& from = *game->object;
        if (game->rigid() != nullptr) {
            body.motion = std::make_unique<btDefaultMotionState>(from.getWorldTransform());
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, body.motion.get(), shape);
            auto bare = std::make_unique<btRigidBody>(info);
            // The zero mass above marks the new body static. The game's flags replace that before
            // the body is added, because Bullet sorts moving bodies from static ones as they join.
            bare->setCollisionFlags(from.getCollisionFlags());
            body.dynamic = game->kind == engine::PhysicsBody::Kind::Dynamic;
            body.kinematic = !body.dynamic;
            body.object = std::move(bare);
        } else {
            body.object = std::make_unique<btCollisionObject>();
            body.object->setCollisionShape(shape);
            body.object->setWorldTransform(from.getWorldTransform());
            body.object->setCollisionFlags(from.getCollisionFlags());
        }
        body.object->setFriction(from.getFriction());
        body.object->setRestitution(from.getRestitution());
        const btBroadphaseProxy* proxy = from.getBroadphaseHandle();
        if (auto* rigid = btRigidBody::upcast(body.object.get())) {
            bullet_->dynamics.addRigidBody(rigid, proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
            copyRigid(*game->rigid(), *rigid);
        } else {
            bullet_->dynamics.addCollisionObject(body.object.get(), proxy->m_collisionFilterGroup,
                                                 proxy->m_collisionFilterMask);
        }
        // Comes after adding, which can itself change the state, so that a body asleep in the game
        // starts asleep here.
        body.object->forceActivationState(from.getActivationState());
        // Moving the Body, or growing the vector, leaves the pointers held by Bullet valid, as the
        // objects themselves sit behind unique_ptrs.
        bullet_->bodies.push_back(std::move(body));
    }
}

// Defined here because destroying the Bullet struct needs its full type.
BareScene::~BareScene() = default;

// Although const, it advances the stored poses of bodies that are not dynamic. Each frame it
// returns should therefore be replayed, in order: a dropped one loses its moves, as the next call
// sees no change.
BareScene::Frame BareScene::record(engine::World& world) const {
    Frame moves;
    for (std::size_t i = 0; i < bullet_->bodies.size(); ++i) {
        const Bullet::Body& body = bullet_->bodies[i];
        if (!body.inWorld) continue;
        // The id is resolved first, so a destroyed collider is never dereferenced. A collider that
        // lost its physics body also counts as leaving.
        if (world.resolve(body.id) != body.collider || body.collider->physicsBody() == nullptr) {
            moves.push_back({i, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true});
            continue;
        }
        const engine::PhysicsBody& game = *body.collider->physicsBody();
        if (!body.dynamic) {
            // What the game gave Bullet, when it gave it: a pose it holds back (a trigger far
            // from every moving body) is held back here too.
            if (game.position == body.position && game.rotation == body.rotation) continue;
            bullet_->bodies[i].position = game.position;
            bullet_->bodies[i].rotation = game.rotation;
            const btTransform to = game.bodyTransform(game.position, game.rotation);
            moves.push_back({i, engine::toGlm(to.getOrigin()), engine::toGlm(to.getRotation()), false});
            continue;
        }
        // A moving body's pose is the step's: only what game code set in between is a teleport.
        const engine::Transform& transform = body.collider->transform();
        const glm::vec3 position = transform.position();
        const glm::quat rotation = transform.rotation();
        // Compared with the game's own pose, not the copy's, so small drift between the two
        // simulations is not taken for a teleport.
        if (position == game.position && rotation == game.rotation) continue;
        const btTransform to = game.bodyTransform(position, rotation);
        moves.push_back({i, engine::toGlm(to.getOrigin()), engine::toGlm(to.getRotation()), false});
    }
    return moves;
}

void BareScene::replay(const Frame& moves) {
    engine::DynamicsWorld& dynamics = bullet_->dynamics;
    for (const Move& move : moves) {
        Bullet::Body& body = bullet_->bodies[move.index];
        if (!body.inWorld) continue;
        btCollisionObject& object = *body.object;
        if (move.leaves) {
            dynamics.removeCollisionObject(&object);
            body.inWorld = false;
            continue;
        }
        const btTransform to(engine::toBullet(move.rotation), engine::toBullet(move.position));
        if (body.dynamic) {
            static_cast<btRigidBody&>(object).setCenterOfMassTransform(to);
            body.motion->setWorldTransform(to);
            // Wakes the body, which would otherwise stay asleep at its new place without falling
            // or colliding.
            object.activate(true);
        } else if (body.kinematic) {
            object.setWorldTransform(to);
            // Bullet reads an awake kinematic body's pose back from its motion state at each step,
            // so a stale one would undo the move.
            body.motion->setWorldTransform(to);
        } else {
            object.setWorldTransform(to);
        }
        dynamics.updateBox(object);
    }
    // Zero sub-steps makes Bullet take a single step of exactly this length, with no leftover time
    // carried over and no interpolation.
    dynamics.stepSimulation(frameSeconds, 0);
    touches_ = 0;
    for (int m = 0; m < bullet_->dispatcher.getNumManifolds(); ++m) {
        const btPersistentManifold* manifold = bullet_->dispatcher.getManifoldByIndexInternal(m);
        for (int c = 0; c < manifold->getNumContacts(); ++c) {
            // Bullet also keeps points that are close but still apart. Distances of 0.01, 0 and
            // -0.002 count as two touches.
            if (manifold->getContactPoint(c).getDistance() <= 0.0f) ++touches_;
        }
    }
    for (Bullet::Body& body : bullet_->bodies) {
        if (!body.dynamic || !body.inWorld) continue;
        const btTransform& pose = body.object->getWorldTransform();
        body.position = engine::toGlm(pose.getOrigin());
        body.rotation = engine::toGlm(pose.getRotation());
    }
}

// A snapshot that shatter only reads, so one can serve several calls. Poses are kept per piece,
// the rest once.
struct BareScene::Pieces {
    struct Piece {
        const engine::Collider* collider = nullptr;
        engine::ObjectId id;
        btTransform pose;
    };
    std::vector<Piece> pieces;
    // The game's settings of a piece (every piece shares them).
    btVector3 halfExtents;
    btVector3 scaling;
    float margin = 0.0f;
    float mass = 0.0f;
    float linearDamping = 0.0f;
    float angularDamping = 0.0f;
    float linearSleeping = 0.0f;
    float angularSleeping = 0.0f;
    float friction = 0.0f;
    float restitution = 0.0f;
    int flags = 0;
    int collisionFlags = 0;
    int group = 0;
    int mask = 0;
    btVector3 gravity;
    // The explosion.
    btVector3 centre;
    float force = 0.0f;
    float radius = 0.0f;
    float upward = 0.0f;
};

// Looks at the holder's active direct children only. The first collider found supplies the shared
// settings and must be a box on a rigid body; later ones add just their pose.
std::shared_ptr<const BareScene::Pieces> BareScene::piecesOf(engine::World& world, const engine::GameObject& holder,
                                                            glm::vec3 centre, float force, float radius, float upward) {
    auto out = std::make_shared<Pieces>();
    for (std::size_t i = 0; i < holder.childCount(); ++i) {
        const engine::GameObject& piece = holder.child(i);
        if (!piece.activeInHierarchy()) continue;
        for (engine::Collider* collider : world.findObjectsOfType<engine::Collider>()) {
            if (&collider->gameObject() != &piece || collider->physicsBody() == nullptr) continue;
            const engine::PhysicsBody& game = *collider->physicsBody();
            out->pieces.push_back({collider, collider->id(), game.object->getWorldTransform()});
            if (out->pieces.size() > 1) continue;
            const auto& box = static_cast<const btBoxShape&>(*game.activeShape());
            // Recovers the unscaled half extents. With half extent 0.5, scale 2 and margin 0.04,
            // Bullet reports 0.96, and 0.96 / 2 + 0.04 / 2 gives 0.5 again.
            out->halfExtents = box.getHalfExtentsWithoutMargin() / box.getLocalScaling() +
                               btVector3(box.getMargin(), box.getMargin(), box.getMargin()) / box.getLocalScaling();
            out->scaling = box.getLocalScaling();
            out->margin = box.getMargin();
            const btRigidBody& rigid = *game.rigid();
            out->mass = rigid.getInvMass() > 0 ? 1.0f / rigid.getInvMass() : 0.0f;
            out->linearDamping = rigid.getLinearDamping();
            out->angularDamping = rigid.getAngularDamping();
            out->linearSleeping = rigid.getLinearSleepingThreshold();
            out->angularSleeping = rigid.getAngularSleepingThreshold();
            out->friction = rigid.getFriction();
            out->restitution = rigid.getRestitution();
            out->flags = rigid.getFlags();
            out->collisionFlags = rigid.getCollisionFlags();
            out->group = rigid.getBroadphaseHandle()->m_collisionFilterGroup;
            out->mask = rigid.getBroadphaseHandle()->m_collisionFilterMask;
            out->gravity = rigid.getGravity();
        }
    }
    out->centre = engine::toBullet(centre);
    out->force = force;
    out->radius = radius;
    out->upward = upward;
    return out;
}

std::size_t BareScene::count(const Pieces& pieces) { return pieces.pieces.size(); }

void BareScene::shatter(const Pieces& p) {
    // Lowering the origin tilts the push upwards: with upward 0.5, a point level with the centre
    // and 1 away is pushed along (1, 0.5).
    const btVector3 lowered = p.centre - btVector3(0.0f, p.upward, 0.0f);
    for (const Pieces::Piece& piece : p.pieces) {
        Bullet::Body body;
        body.collider = piece.collider;
        body.id = piece.id;
        body.dynamic = true;
        auto box = std::make_unique<btBoxShape>(p.halfExtents);
        box->setLocalScaling(p.scaling);
        box->setMargin(p.margin);
        btVector3 inertia(0, 0, 0);
        // Needs the scaling and margin set above, as the inertia is worked out from the box's
        // final size.
        box->calculateLocalInertia(p.mass, inertia);
        body.motion = std::make_unique<btDefaultMotionState>(piece.pose);
        btRigidBody::btRigidBodyConstructionInfo info(p.mass, body.motion.get(), box.get(), inertia);
        auto rigid = std::make_unique<btRigidBody>(info);
        rigid->setDamping(p.linearDamping, p.angularDamping);
        rigid->setSleepingThresholds(p.linearSleeping, p.angularSleeping);
        rigid->setFriction(p.friction);
        rigid->setRestitution(p.restitution);
        // Set before the body joins the world, since Bullet gives a joining dynamic body the
        // world's gravity unless a flag forbids it.
        rigid->setFlags(p.flags);
        rigid->setCollisionFlags(p.collisionFlags);
        rigid->setGravity(p.gravity);
        bullet_->dynamics.addRigidBody(rigid.get(), p.group, p.mask);
        // The explosion: from the box's point nearest the centre, away from a lowered centre,
        // falling off to nothing at the radius, as one sub-step of force.
        const btTransform& pose = piece.pose;
        // The centre is taken into the box's own axes and clamped to its scaled extents. A centre
        // inside the box is its own nearest point, at distance 0, and gets the full force.
        const btVector3 local = pose.invXform(p.centre);
        const btVector3 extent = p.halfExtents * p.scaling;
        const btVector3 nearest = pose(btVector3(btClamped(local.x(), -extent.x(), extent.x()),
                                                 btClamped(local.y(), -extent.y(), extent.y()),
                                                 btClamped(local.z(), -extent.z(), extent.z())));
        const float distance = (nearest - p.centre).length();
        if (distance < p.radius) {
            btVector3 direction = nearest - lowered;
            // Straight up when the nearest point and the lowered centre coincide, where
            // normalizing would divide by zero.
            direction = direction.length2() > 1e-12f ? direction.normalized() : btVector3(0, 1, 0);
            rigid->activate(true);
            // With force 600, radius 4 and distance 1 the impulse is 600 * 0.75 / 60 = 7.5.
            // Applied away from the centre of mass, it also spins the piece.
            rigid->applyImpulse(direction * (p.force * (1.0f - distance / p.radius) * frameSeconds),
                                nearest - rigid->getCenterOfMassPosition());
        }
        body.shape = std::move(box);
        body.object = std::move(rigid);
        // Pieces out of the blast's reach are added too, just without an impulse. From here record
        // and replay treat them like the bodies copied at the start.
        bullet_->bodies.push_back(std::move(body));
    }
}

}  // namespace bench
