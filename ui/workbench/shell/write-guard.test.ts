import { describe, expect, it } from 'vitest';
import { guardedWrite, onWritesSettled, writesInFlight } from './write-guard';

describe('write guard', () => {
  it('counts overlapping writes and tells subscribers once the count is back to zero, also after a failure', async () => {
    let settled = 0;
    const stop = onWritesSettled(() => {
      settled += 1;
    });
    let finishFirst!: () => void;
    const first = guardedWrite(() => new Promise<void>((done) => (finishFirst = done)));
    const second = guardedWrite(async () => {
      throw 'disk full';
    });
    expect(writesInFlight()).toBe(2);
    await expect(second).rejects.toBe('disk full');
    expect(writesInFlight()).toBe(1);
    expect(settled).toBe(0);
    finishFirst();
    await first;
    expect(writesInFlight()).toBe(0);
    expect(settled).toBe(1);
    stop();
    await guardedWrite(async () => 'ok');
    expect(settled).toBe(1);
  });

  it('hands back the write’s own answer', async () => {
    await expect(guardedWrite(async () => 42)).resolves.toBe(42);
  });
});
