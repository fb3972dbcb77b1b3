// Deferred lighting and the post effect: the G-buffer that sprite.fx wrote becomes the
// picture. Every pass draws one full-screen quad sampled at texel centres.
//   pass 0  one light (the one at the cursor): specular into target 0 (MRT2Specular),
//           diffuse into target 1 (MRT2Diffuse), added to what is there
//   pass 1  the fixed light, high over the level, and the sky's fill light: the same
//   pass 2  the lit picture into pp1, with how far it outshines white in alpha
//   pass 3  pp1's glow blurred, with a light trail streaking sideways, into pp2
//   pass 4  the lit picture, its glow and the frames before it into the back buffer
// What the G-buffer holds:
//   MRTAlbedo   colour                       MRTNormal   0.5 + 0.5 n, z towards the eye
//   MRTDepth    height: 0 far, 1 nearest      MRTSurface  r diffuse share, g specular
//                                                         share, b glow (0 takes no light)

@sampler MRTAlbedo clamp point
@sampler MRTNormal clamp point
@sampler MRTDepth clamp point
@sampler MRTSurface clamp point
@sampler MRT2Specular clamp point
@sampler MRT2Diffuse clamp point
@sampler pp1 clamp linear
@sampler pp2 clamp point
@sampler lastFrame clamp point
@sampler frame clamp point
@sampler ramp clamp linear
@sampler specramp clamp linear

@common
uniform sampler2D MRTAlbedo;
uniform sampler2D MRTNormal;
uniform sampler2D MRTDepth;
uniform sampler2D MRTSurface;
uniform sampler2D MRT2Specular;
uniform sampler2D MRT2Diffuse;
uniform sampler2D pp1;
uniform sampler2D pp2;
uniform sampler2D lastFrame;
uniform sampler2D frame;
uniform sampler2D ramp;
uniform sampler2D specramp;
uniform vec3 g_ViewDir;
uniform vec3 g_LightDir;
uniform vec4 g_LightColor;
uniform vec3 g_LightPos;
uniform float BlurIntensity;
uniform float BlurWidth;
uniform float g_ScreenWidth;
uniform float g_ScreenHeight;
uniform float g_ScreenSpaceWidth;
uniform float trailFactor;
uniform float lastFactor;

// A G-buffer depth of 1 stands this many pixels out of the picture.
const float kHeightScale = 150.0;
// The light every lit pixel has without a lamp: the far sky nearly all of it, the
// play field less, so the lamps show there.
const float kFarAmbient = 0.98;
const float kNearAmbient = 0.82;

// One point light at g_LightPos (view pixels and height) on the pixel at uv:
// ramp-shaded diffuse and a Blinn-Phong highlight through the specular ramp, both
// fading over the radius and gone at three radii.
void PointLight(vec2 uv, float radius, float strength, out vec3 diffuse, out vec3 specular)
{
    vec3 n = normalize(texture(MRTNormal, uv).xyz * 2.0 - 1.0);
    vec3 position = vec3(uv.x * g_ScreenSpaceWidth, uv.y * 768.0, texture(MRTDepth, uv).r * kHeightScale);
    vec3 toLight = g_LightPos - position;
    float distance = length(toLight);
    vec3 l = toLight / distance;
    float edge = 1.0 - clamp(distance / (3.0 * radius), 0.0, 1.0);
    float reach = strength * edge * edge / (1.0 + distance * distance / (radius * radius));
    float facing = dot(n, l);
    diffuse = facing > 0.0 ? g_LightColor.rgb * texture(ramp, vec2(facing, 0.5)).rgb * reach : vec3(0.0);
    float highlight = pow(max(dot(n, normalize(l + g_ViewDir)), 0.0), 32.0);
    specular = g_LightColor.rgb * texture(specramp, vec2(highlight, 0.5)).r * reach;
}

// The colour's own hue: white stays white, the rest scaled so its brightest channel is 1.
vec3 Hue(vec3 colour)
{
    return colour / max(max(colour.r, max(colour.g, colour.b)), 1e-4);
}

// Past white the whole colour is scaled back, not each channel cut: cut, a block under
// the cursor light would turn white, its colour lost.
vec3 WithinWhite(vec3 colour)
{
    return colour / max(max(colour.r, max(colour.g, colour.b)), 1.0);
}

// The lit picture at uv: unlit surfaces keep their colour; highlights take the
// surface's hue, so they brighten it rather than bleach it.
vec3 LitColour(vec2 uv)
{
    vec3 albedo = texture(MRTAlbedo, uv).rgb;
    vec3 surface = texture(MRTSurface, uv).rgb;
    float ambient = mix(kFarAmbient, kNearAmbient, texture(MRTDepth, uv).r);
    vec3 light = mix(vec3(1.0), ambient + texture(MRT2Diffuse, uv).rgb, surface.r);
    return albedo * (light + surface.b) + texture(MRT2Specular, uv).rgb * Hue(albedo) * surface.g;
}

@shader Screen vertex
out vec2 uv;
void main()
{
    gl_Position = vec4(inPosition.xy, 0.0, 1.0);
    uv = inTexCoord;
}

@shader CursorLight fragment
in vec2 uv;
void main()
{
    vec3 diffuse, specular;
    PointLight(uv, 230.0, 0.9, diffuse, specular);
    fxTarget0 = vec4(specular, 1.0);
    fxTarget1 = vec4(diffuse, 1.0);
}

@shader FixedLight fragment
in vec2 uv;
void main()
{
    vec3 diffuse, specular;
    PointLight(uv, 1500.0, 0.35, diffuse, specular);
    // The sky lights every surface turned towards it a little.
    vec3 n = normalize(texture(MRTNormal, uv).xyz * 2.0 - 1.0);
    float sky = max(dot(n, normalize(g_LightDir + vec3(0.0, 0.0, 1.0))), 0.0);
    fxTarget0 = vec4(specular, 1.0);
    fxTarget1 = vec4(diffuse + g_LightColor.rgb * 0.12 * sky, 1.0);
}

@shader Bright fragment
in vec2 uv;
void main()
{
    vec3 colour = LitColour(uv);
    // What lies above white glows.
    float glow = clamp((max(colour.r, max(colour.g, colour.b)) - 1.0) * 2.0, 0.0, 1.0);
    fxTarget0 = vec4(WithinWhite(colour), glow);
}

@shader Blur fragment
in vec2 uv;
void main()
{
    // The glow of the pixel and of its neighbours: a short cross, and a trail that
    // streaks sideways, each step trailFactor as strong as the one before.
    vec2 texel = vec2(1.0 / g_ScreenWidth, 1.0 / g_ScreenHeight) * BlurWidth;
    vec4 centre = texture(pp1, uv);
    vec3 glow = centre.rgb * centre.a;
    float total = 1.0;
    float weight = 1.0;
    for (int i = 1; i <= 3; ++i) {
        weight *= trailFactor;
        vec4 left = texture(pp1, uv - vec2(2.0 * float(i), 0.0) * texel);
        vec4 right = texture(pp1, uv + vec2(2.0 * float(i), 0.0) * texel);
        glow += (left.rgb * left.a + right.rgb * right.a) * weight;
        total += 2.0 * weight;
    }
    vec4 up = texture(pp1, uv - vec2(0.0, 2.0) * texel);
    vec4 down = texture(pp1, uv + vec2(0.0, 2.0) * texel);
    glow += (up.rgb * up.a + down.rgb * down.a) * 0.5;
    fxTarget0 = vec4(glow / (total + 1.0), 1.0);
}

@shader Compose fragment
in vec2 uv;
void main()
{
    // The frames before this one (black while nothing draws into them).
    vec3 before = max(texture(lastFrame, uv).rgb, texture(frame, uv).rgb);
    vec3 colour = texture(pp1, uv).rgb + texture(pp2, uv).rgb * BlurIntensity + before * lastFactor;
    fxTarget0 = vec4(WithinWhite(colour), 1.0);
}

@technique DifferedShade
@pass 0 Screen CursorLight
@pass 1 Screen FixedLight
@pass 2 Screen Bright
@pass 3 Screen Blur
@pass 4 Screen Compose
