import { afterEach, describe, expect, it, vi } from 'vitest';
import { offerAudioTestHook, type AudioTestLoader } from './page-audio-test-loader';

describe('the audio test handle on offer', () => {
  afterEach(() => vi.unstubAllGlobals());

  it('is not offered outside a WebDriver session', () => {
    const target: { glimbyLoadAudioTest?: AudioTestLoader } = {};
    offerAudioTestHook(target, false);
    expect(target.glimbyLoadAudioTest).toBeUndefined();
  });

  it('installs the handle only when a test asks for it, once', async () => {
    const page: Record<string, unknown> = {};
    vi.stubGlobal('window', page);
    vi.stubGlobal('navigator', { webdriver: true });
    const target: { glimbyLoadAudioTest?: AudioTestLoader } = {};
    offerAudioTestHook(target, true);
    expect(page.glimbyAudioTest).toBeUndefined();
    await Promise.all([target.glimbyLoadAudioTest!(), target.glimbyLoadAudioTest!()]);
    const handle = page.glimbyAudioTest as { status(): { state: string }; play: unknown };
    expect(typeof handle.play).toBe('function');
    expect(handle.status().state).toBe('stopped');
    await target.glimbyLoadAudioTest!();
    expect(page.glimbyAudioTest).toBe(handle);
  });
});
