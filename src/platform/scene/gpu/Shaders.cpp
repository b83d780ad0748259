/*
 * Builds the GL program that a material needs and makes it ready for drawing. `use` sorts the
 * material into a kind, links that kind's program if there is none yet, and sends it the
 * projection and any effect values. The kind is the index into both the fragment sources and
 * `m_Programs`, so their orders must agree. The GL context must be current throughout, for the
 * destructor too.
 */
#include "platform/scene/gpu/Shaders.h"

#include <GLES2/gl2.h>

namespace driftkin::scene {
namespace {

enum Kind { kPlain, kTextured, kRecolored, kBlurred };

// `attach` puts this before both shader bodies, so the varyings are declared alike on both sides,
// as linking requires.
constexpr char kCommon[] = R"(
    precision highp float;
    varying vec2 vTexCoords;
    varying vec4 vColor;
)";

// With a projection of (0.01, -0.02, -1, 1), the point (150, 25) lands at (0.5, 0.5).
constexpr char kVertexShader[] = R"(
    attribute vec2 aPosition;
    attribute vec2 aTexCoords;
    attribute vec4 aColor;
    uniform vec4 uProjection;
    void main() {
        vTexCoords = aTexCoords;
        vColor = aColor;
        gl_Position = vec4(aPosition * uProjection.xy + uProjection.zw, 0.0, 1.0);
    }
)";

/// By `Kind`.
constexpr const char* kFragmentShaders[] = {
    R"(
    void main() { gl_FragColor = vColor; }
)",
    R"(
    uniform sampler2D uTexture;
    void main() { gl_FragColor = texture2D(uTexture, vTexCoords) * vColor; }
)",
    R"(
    uniform sampler2D uTexture;
    uniform mat4 uMatrix;
    uniform vec4 uOffset;
    void main() {
        vec4 color = texture2D(uTexture, vTexCoords) * vColor;
        color.rgb /= max(color.a, 0.0001);
        color = clamp(uMatrix * color + uOffset, 0.0, 1.0);
        gl_FragColor = vec4(color.rgb * color.a, color.a);
    }
)",
    R"(
    uniform sampler2D uTexture;
    uniform vec3 uBlur;
    void main() {
        float sum = 0.0;
        for (float tap = -8.0; tap <= 8.0; tap += 1.0) {
            sum += texture2D(uTexture, vTexCoords + uBlur.xy * (tap / 8.0)).a * (9.0 - abs(tap));
        }
        gl_FragColor = vec4(min(sum / 81.0 * uBlur.z, 1.0));
    }
)",
};

Kind kindOf(const Material& material) {
    if (!material.surface) return kPlain;
    if (!material.effect) return kTextured;
    return material.effect->kind == Effect::kBlur ? kBlurred : kRecolored;
}

// A failed compile is not checked here: it makes the link fail, and `link` reports that. Deleting
// the shader only marks it, as the program holds it while attached.
void attach(GLuint program, GLenum type, const char* body) {
    const GLuint shader = glCreateShader(type);
    const char* sources[] = {kCommon, body};
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    glAttachShader(program, shader);
    glDeleteShader(shader);
}

GLuint link(Kind kind) {
    const GLuint program = glCreateProgram();
    attach(program, GL_VERTEX_SHADER, kVertexShader);
    attach(program, GL_FRAGMENT_SHADER, kFragmentShaders[kind]);
    // Locations take effect at the next link, so they must be bound before it.
    glBindAttribLocation(program, Shaders::kPosition, "aPosition");
    glBindAttribLocation(program, Shaders::kTexCoords, "aTexCoords");
    glBindAttribLocation(program, Shaders::kColor, "aColor");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char reason[256] = {};
        glGetProgramInfoLog(program, sizeof reason, nullptr, reason);
        glDeleteProgram(program);
        throw std::runtime_error(std::string("Cannot draw: the graphics driver refused a shader: ") + reason);
    }
    return program;
}

void setEffect(GLuint program, const Effect& effect) {
    const auto value = [&](int index) { return static_cast<GLfloat>(effect.values[index]); };
    if (effect.kind == Effect::kBlur) {
        // The first two values are the farthest reach of the taps in texture coordinates, the
        // third a strength. The shader's 17 weights add up to 9 + 2 * 36 = 81, hence its division
        // by 81.
        glUniform3f(glGetUniformLocation(program, "uBlur"), value(0), value(1), value(2));
        return;
    }
    GLfloat columns[16];
    GLfloat offset[4];
    // Effects keep four rows of five values, the fifth being the offset on a scale of 255, while
    // GL wants the matrix by columns. So `values[1]` goes to `columns[4]`, and a `values[9]` of 51
    // becomes an `offset[1]` of 0.2.
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) columns[column * 4 + row] = value(row * 5 + column);
        offset[row] = value(row * 5 + 4) / 255;
    }
    glUniformMatrix4fv(glGetUniformLocation(program, "uMatrix"), 1, GL_FALSE, columns);
    glUniform4fv(glGetUniformLocation(program, "uOffset"), 1, offset);
}

}  // namespace

Shaders::~Shaders() {
    // A program in use would only be marked for deletion, so it is let go first. GL ignores the
    // name 0 of kinds never linked.
    glUseProgram(0);
    for (const Program& program : m_Programs) glDeleteProgram(program.name);
}

void Shaders::use(const Material& material, const Projection& projection) {
    const Kind kind = kindOf(material);
    Program& program = m_Programs[kind];
    // If `link` throws, the name stays 0 and the next use tries again.
    if (!program.name) program.name = link(kind);
    if (program.name != m_Current) {
        m_Current = program.name;
        glUseProgram(m_Current);
    }
    // Uniforms belong to their program, so each remembers its own projection. A newly linked
    // program has zeros there, just as `Program` starts out. `glUniform4fv` writes to the current
    // program, so this must follow `glUseProgram`.
    if (program.projection != projection) {
        program.projection = projection;
        glUniform4fv(glGetUniformLocation(m_Current, "uProjection"), 1, projection.data());
    }
    if (material.surface && material.effect) setEffect(m_Current, *material.effect);
}

}  // namespace driftkin::scene
