import { afterEach, describe, expect, it, vi } from 'vitest';
import { readStored, removeStored, writeStored } from './safe-storage';

afterEach(() => {
  vi.unstubAllGlobals();
});

function throwingStorage(): Storage {
  const fail = () => {
    throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
  };
  return { getItem: fail, setItem: fail, removeItem: fail, clear: fail, key: fail, length: 0 } as Storage;
}

describe('storage that fails', () => {
  it('reads as empty and drops writes when every call throws', () => {
    vi.stubGlobal('localStorage', throwingStorage());
    expect(readStored('glimbystudio.theme')).toBeNull();
    expect(writeStored('glimbystudio.theme', 'light')).toBe(false);
    expect(() => removeStored('glimbystudio.theme')).not.toThrow();
  });

  it('reads as empty when there is no storage at all', () => {
    vi.stubGlobal('localStorage', undefined);
    expect(readStored('glimbystudio.theme')).toBeNull();
    expect(writeStored('glimbystudio.theme', 'light')).toBe(false);
  });

  it('stores and reads back through a working storage', () => {
    const map = new Map<string, string>();
    vi.stubGlobal('localStorage', {
      getItem: (key: string) => map.get(key) ?? null,
      setItem: (key: string, value: string) => map.set(key, value),
      removeItem: (key: string) => map.delete(key),
    });
    expect(writeStored('glimbystudio.theme', 'light')).toBe(true);
    expect(readStored('glimbystudio.theme')).toBe('light');
    removeStored('glimbystudio.theme');
    expect(readStored('glimbystudio.theme')).toBeNull();
  });
});
