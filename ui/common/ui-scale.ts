// The interface size zooms the workbench grid: positions measured on screen are divided by
// it to place things inside the grid.
export function currentUiScale(): number {
  if (typeof document === 'undefined') return 1;
  return Number(getComputedStyle(document.documentElement).getPropertyValue('--ui-scale')) || 1;
}

export function gridRect(element: Element): { top: number; bottom: number; left: number; right: number; width: number; height: number } {
  const scale = currentUiScale();
  const rect = element.getBoundingClientRect();
  return {
    top: rect.top / scale,
    bottom: rect.bottom / scale,
    left: rect.left / scale,
    right: rect.right / scale,
    width: rect.width / scale,
    height: rect.height / scale,
  };
}

export function gridWindow(): { width: number; height: number } {
  const scale = currentUiScale();
  return { width: window.innerWidth / scale, height: window.innerHeight / scale };
}
