// @vitest-environment jsdom
// The Music Workshop's compiler version follows the tool check, so its CoCo player can warn.
import { act, cleanup, render } from '@testing-library/react';
import { afterEach, expect, it } from 'vitest';
import { updateBuildState } from '../../workbench/build/build-state';
import type { WorkshopKey } from '../frame/workshops';
import { useWorkshopProps } from './workshop-props';

afterEach(() => {
  cleanup();
  updateBuildState({ toolStatuses: [] });
});

function Probe({ workshop, seen }: { workshop: WorkshopKey; seen: (string | undefined)[] }) {
  seen.push(useWorkshopProps(workshop, true, null, null).compilerVersion);
  return null;
}

const compiler = (version: string | null) => ({ id: 'compiler', label: 'glimbyBASIC', path: '/bin/glimbybasic', version, status: 'ready', message: '' });

it('gives the Music Workshop the compiler version text of the latest tool check, and no other workshop', () => {
  const music: (string | undefined)[] = [];
  const sound: (string | undefined)[] = [];
  render(
    <>
      <Probe workshop="music" seen={music} />
      <Probe workshop="sound" seen={sound} />
    </>,
  );
  expect(music.at(-1)).toBe('');
  act(() => updateBuildState({ toolStatuses: [compiler('glimbyBASIC 1.4.9')] }));
  expect(music.at(-1)).toBe('glimbyBASIC 1.4.9');
  act(() => updateBuildState({ toolStatuses: [compiler(null)] }));
  expect(music.at(-1)).toBe('');
  expect(sound.every((version) => version === undefined)).toBe(true);
});
