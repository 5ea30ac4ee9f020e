// A stand-in for the page's audio element and object URLs, for tests of the preview player
// and the workshop previews that run in Node.
import type { AudioHost } from './audio-player';

export class FakeAudio extends EventTarget {
  preload = '';
  src = '';
  volume = 1;
  loop = false;
  paused = true;
  currentTime = 0;
  readyState = 4;
  /** When set, play() is refused with this error. */
  refusal: Error | null = null;

  play(): Promise<void> {
    if (this.refusal) return Promise.reject(this.refusal);
    this.paused = false;
    return Promise.resolve();
  }

  pause(): void {
    this.paused = true;
  }

  removeAttribute(name: string): void {
    if (name === 'src') this.src = '';
  }

  load(): void {}

  /** Plays to the end, as the element does when the file runs out. */
  end(): void {
    this.paused = true;
    this.dispatchEvent(new Event('ended'));
  }
}

export class FakeAudioHost implements AudioHost {
  readonly elements: FakeAudio[] = [];
  readonly blobs: Blob[] = [];
  readonly revoked: string[] = [];
  refuseNext: Error | null = null;

  createAudio(): HTMLAudioElement {
    const audio = new FakeAudio();
    audio.refusal = this.refuseNext;
    this.refuseNext = null;
    this.elements.push(audio);
    return audio as unknown as HTMLAudioElement;
  }

  createObjectURL(blob: Blob): string {
    this.blobs.push(blob);
    return `blob:fake/${this.blobs.length}`;
  }

  revokeObjectURL(url: string): void {
    this.revoked.push(url);
  }

  get last(): FakeAudio {
    return this.elements[this.elements.length - 1];
  }
}
