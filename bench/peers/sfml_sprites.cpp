// Peer: the synthetic scene with SFML, one sf::Sprite draw per sprite; --vertices draws one
// sf::VertexArray per texture instead.
#include <SFML/Graphics.hpp>

#include "peer_scene.h"

// Draws the scene in one of two ways over the same textures and sprite list: prebuilt sf::Sprite
// objects drawn one by one, or triangles gathered per texture and drawn with one call each. The
// flag that chooses is taken out before the shared argument parser runs. Both ways share the fixed
// 1/60 s step, the background and the pacer, and report under different names.
int main(int argc, char** argv) {
    bool vertices = false;
    // argv[0] stays in front, so the parser gets a list shaped like a normal argv.
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--vertices") == 0) {
            vertices = true;
        } else {
            rest.push_back(argv[i]);
        }
    }
    const peer::Args a = peer::parse(int(rest.size()), rest.data());
    sf::RenderWindow window(sf::VideoMode(unsigned(a.width), unsigned(a.height)), "peer",
                            sf::Style::Titlebar);
    window.setVerticalSyncEnabled(true);
    auto upload = [](const std::vector<uint8_t>& px, int tw, int th) {
        sf::Image image;
        image.create(unsigned(tw), unsigned(th), px.data());
        // Sprites keep a pointer to their texture, not a copy, so it lives on the heap at a fixed
        // address and must outlive them.
        auto t = std::make_unique<sf::Texture>();
        t->loadFromImage(image);
        t->setSmooth(true);
        return t;
    };
    auto bg = upload(peer::background(a.width, a.height), a.width, a.height);
    std::unique_ptr<sf::Texture> tex[peer::kTextures];
    for (int i = 0; i < peer::kTextures; ++i) tex[i] = upload(peer::spriteImage(i), peer::kSide, peer::kSide);
    auto all = peer::sprites(a.width, a.height);
    sf::Sprite background(*bg);
    std::vector<sf::Sprite> sprites;
    for (const auto& s : all) {
        sf::Sprite sp(*tex[s.texture]);
        // With the origin at the middle, position and rotation both refer to the sprite's centre.
        sp.setOrigin(peer::kSide / 2.f, peer::kSide / 2.f);
        sp.setPosition(s.x, s.y);
        sprites.push_back(sp);
    }
    sf::VertexArray arrays[peer::kTextures];
    for (auto& v : arrays) v.setPrimitiveType(sf::Triangles);
    peer::Pacer pacer(a.paced);
    for (long f = 0; f < a.frames && window.isOpen(); ++f) {
        sf::Event e;
        while (window.pollEvent(e)) {
        }
        peer::step(all, 1.f / 60.f);
        window.clear();
        window.draw(background);
        if (vertices) {
            for (auto& v : arrays) v.clear();
            for (const auto& s : all) {
                sf::Transform t;
                // Calls combine so that the last applies first: a corner is turned about (0, 0),
                // then moved to the sprite's place.
                t.translate(s.x, s.y).rotate(s.angle);
                const float h = peer::kSide / 2.f, side = float(peer::kSide);
                const sf::Vector2f c[4] = {t.transformPoint(-h, -h), t.transformPoint(h, -h),
                                           t.transformPoint(h, h), t.transformPoint(-h, h)};
                // SFML counts texture coordinates in pixels by default, hence side and not 1.
                const sf::Vector2f uv[4] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
                // A vertex array has no indices, so corners 0 and 2 are appended twice, six
                // vertices per sprite.
                for (int k : {0, 1, 2, 0, 2, 3}) arrays[s.texture].append(sf::Vertex(c[k], uv[k]));
            }
            for (int i = 0; i < peer::kTextures; ++i) window.draw(arrays[i], sf::RenderStates(tex[i].get()));
        } else {
            for (size_t i = 0; i < all.size(); ++i) {
                // sprites was filled in the order of all, so index i means the same sprite in
                // both.
                sprites[i].setRotation(all[i].angle);
                window.draw(sprites[i]);
            }
        }
        window.display();
        pacer.wait();
    }
    pacer.report(vertices ? "sfml-vertices" : "sfml-sprites");
    return 0;
}
