@sampler s clamp blurry
@technique T
