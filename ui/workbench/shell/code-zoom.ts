// Code size: the editor's font size, its line height and the throttled wheel zoom.
import { CODE_SIZE_DEFAULT, clampCodeSize } from '../settings/preference-model';

export { CODE_SIZE_DEFAULT, clampCodeSize };

export const WHEEL_ZOOM_INTERVAL_MS = 70;

export function lineHeightFor(size: number): number {
  return Math.round((23 / 14) * size);
}

export function stepCodeSize(size: number, step: number): number {
  return clampCodeSize(size + step);
}

export interface WheelInput {
  deltaY: number;
  ctrlKey: boolean;
  metaKey: boolean;
  altKey: boolean;
  shiftKey: boolean;
  // A Control or Meta key the window saw pressed and not yet released.
  modifierHeld: boolean;
}

export interface WheelDecision {
  consume: boolean;
  step: -1 | 0 | 1;
  lastAccepted: number | null;
}

// One step per 70 ms however fast the wheel turns; events inside the interval are still
// consumed so the editor does not scroll in the middle of a zoom.
export function wheelZoom(input: WheelInput, lastAccepted: number | null, now: number): WheelDecision {
  const zoomModifier = input.ctrlKey || input.metaKey || input.modifierHeld;
  if (!zoomModifier || input.altKey || input.shiftKey || input.deltaY === 0) {
    return { consume: false, step: 0, lastAccepted };
  }
  if (lastAccepted !== null && now - lastAccepted < WHEEL_ZOOM_INTERVAL_MS) {
    return { consume: true, step: 0, lastAccepted };
  }
  return { consume: true, step: input.deltaY < 0 ? 1 : -1, lastAccepted: now };
}
