import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AudioPreviewPlayer, warmUpPreviewAudio, type AudioHost } from './audio-player';
import { FakeAudioHost, type FakeAudio } from './fake-audio';
import { wavFrames } from './wav';

// The page's host: one element for every player.
function sharingHost(): { host: AudioHost; fake: FakeAudioHost; element: FakeAudio } {
  const fake = new FakeAudioHost();
  const element = fake.createAudio() as unknown as FakeAudio;
  const host: AudioHost = {
    createAudio: () => element as unknown as HTMLAudioElement,
    createObjectURL: (blob) => fake.createObjectURL(blob),
    revokeObjectURL: (url) => fake.revokeObjectURL(url),
  };
  return { host, fake, element };
}

describe('preview audio warm-up', () => {
  beforeEach(() => vi.stubGlobal('Audio', class {}));
  afterEach(() => vi.unstubAllGlobals());

  it('loads a short silence once the window is idle and drops it when the element can play', async () => {
    const { host, fake, element } = sharingHost();
    let idle: (() => void) | null = null;
    const warmed = warmUpPreviewAudio(host, (run) => (idle = run));
    expect(element.src).toBe('');
    idle!();
    expect(element.src).toBe('blob:fake/1');
    expect(element.preload).toBe('auto');
    const silence = new Uint8Array(await fake.blobs[0].arrayBuffer());
    expect(wavFrames(silence)).toBe(441);
    expect(silence.subarray(44).every((byte) => byte === 0)).toBe(true);
    element.dispatchEvent(new Event('canplay'));
    await warmed;
    expect(element.src).toBe('');
    expect(fake.revoked).toEqual(['blob:fake/1']);
    // Once per page: a second workshop opening does nothing more.
    expect(warmUpPreviewAudio(host, () => expect.unreachable())).toBe(warmed);
  });

  it('leaves a preview that took the element before the silence loaded alone', async () => {
    const { host, fake, element } = sharingHost();
    let idle: (() => void) | null = null;
    const warmed = warmUpPreviewAudio(host, (run) => (idle = run));
    idle!();
    const player = new AudioPreviewPlayer(new Uint8Array(48), 1, 1, host);
    element.dispatchEvent(new Event('emptied'));
    await warmed;
    expect(element.src).toBe(player.url);
    expect(fake.revoked).toEqual(['blob:fake/1']);
    player.stop();
  });

  it('does nothing when a preview already owns the element', async () => {
    const { host, fake, element } = sharingHost();
    const player = new AudioPreviewPlayer(new Uint8Array(48), 1, 1, host);
    await warmUpPreviewAudio(host, (run) => run());
    expect(element.src).toBe(player.url);
    expect(fake.blobs).toHaveLength(1);
    player.stop();
  });
});
