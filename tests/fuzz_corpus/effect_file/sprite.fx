// Sprites, blocks, tiles and the hero: one textured quad per sprite, written into the
// four G-buffer targets when they are bound, or straight into the picture otherwise.
//   target 0 MRTAlbedo   colour: albedo x vertex colour
//   target 1 MRTNormal   normal in the view (tangent frame applied), 0.5 + 0.5 n
//   target 2 MRTDepth    depth: depthMin + depth map x depthRange
//   target 3 MRTSurface  red: share of the diffuse light, green: of the highlights,
//                        blue: glow (all 0: the pixel keeps its colour, unlit)
// Every target carries the albedo's alpha, so blending mixes all four alike.
// The maps read with the device's sampler states: albedo stage 0, depth 1, normal 2.

@common
uniform mat4 g_mViewProj;
uniform sampler2D albedo;
uniform sampler2D depth;
uniform sampler2D normal;
uniform float depthRange;
uniform float depthMin;

@shader SpriteVertex vertex
out vec2 uv;
out vec4 colour;
out vec3 tangent;
out vec3 binormal;
out vec3 surfaceNormal;
void main()
{
    gl_Position = g_mViewProj * vec4(inPosition, 1.0);
    uv = inTexCoord;
    colour = inColor;
    tangent = inTangent;
    binormal = inBinormal;
    surfaceNormal = inNormal;
}

@shader LitFragment fragment
in vec2 uv;
in vec4 colour;
in vec3 tangent;
in vec3 binormal;
in vec3 surfaceNormal;
void main()
{
    vec4 base = texture(albedo, uv) * colour;
    vec3 mapped = texture(normal, uv).xyz * 2.0 - 1.0;
    vec3 n = normalize(tangent * mapped.x + binormal * mapped.y + surfaceNormal * mapped.z);
    float d = depthMin + texture(depth, uv).r * depthRange;
    fxTarget0 = base;
    fxTarget1 = vec4(n * 0.5 + 0.5, base.a);
    fxTarget2 = vec4(d, d, d, base.a);
    fxTarget3 = vec4(1.0, 0.6, 0.0, base.a);
}

@shader UnlitFragment fragment
in vec2 uv;
in vec4 colour;
in vec3 tangent;
in vec3 binormal;
in vec3 surfaceNormal;
void main()
{
    vec4 base = texture(albedo, uv) * colour;
    fxTarget0 = base;
    fxTarget1 = vec4(0.5, 0.5, 1.0, base.a);
    fxTarget2 = vec4(depthMin, depthMin, depthMin, base.a);
    fxTarget3 = vec4(0.0, 0.0, 0.0, base.a);
}

@technique LitSprite
@pass 0 SpriteVertex LitFragment

@technique UnlitSprite
@pass 0 SpriteVertex UnlitFragment
